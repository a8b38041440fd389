#pragma once

class QString;

namespace platform {
class ImageList;
class Toolbar;
} // namespace platform

namespace editor {

// Fills imageList1 with the ten toolbar pictures, attaches it to toolbar1 and appends the twelve
// buttons. Each picture is read from directory first, so that a user can replace it; where that
// file is missing or holds no bitmap, the picture of the same name built into the program is used.
void buildToolbar(platform::Toolbar &toolbar1,
                  platform::ImageList &imageList1,
                  const QString &directory);

} // namespace editor
