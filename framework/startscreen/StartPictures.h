#pragma once

#include <QImage>
#include <QString>

namespace tp {

// The start screen's pictures. The suite's artwork is not part of this
// program: a picture the program's resources lack is drawn here plainly in
// its place, in the menu's colours, sized and shaded by the kind its name
// tells (main-row, level and title-bar buttons, the logo).

// The GIF resource of that name, or its plain stand-in.
QImage StartPicture(const QString &resName);
// The header band between the logo and the right cap.
QImage PlainHeaderPicture(int width, int height);
// The about box's background: the logo at the top left over `logoWidth` ×
// `headerHeight`, black (see-through) right of it in that band, and a framed
// panel below for the box's lines.
QImage PlainAboutPicture(const QSize &size, int logoWidth, int headerHeight);

} // namespace tp
