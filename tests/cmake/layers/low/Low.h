/*
 * Declares Low, which the lower library defines to return 1.
 */
#pragma once

int Low();
