/*
 * Declares High, which the higher library defines as Low() + 1.
 */
#pragma once

int High();
