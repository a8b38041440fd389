#pragma once

#include <QStringList>

namespace platform {
class ImageList;
class Toolbar;
} // namespace platform

namespace editor {

// Fills imageList1 with the ten toolbar pictures, gives toolbar1 a copy of it and appends the
// twelve buttons. Each picture is read from the first of directories that holds it as a bitmap, so
// that a user can replace it; where none does, the picture of the same name built into the program
// is used.
void buildToolbar(platform::Toolbar &toolbar1,
                  platform::ImageList &imageList1,
                  const QStringList &directories);

// Where the toolbar looks for its pictures: the working directory, then the program's installed
// data folder.
QStringList toolbarPictureDirectories();

} // namespace editor
