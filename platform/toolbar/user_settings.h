#pragma once

#include <QSettings>

#include <memory>

namespace platform {

// The user's settings file of this application, where a default QSettings keeps it; nullptr when
// something other than a regular file stands there (a pipe or a device would block or never end
// the read, and a write would replace it). Only that one file is read, not the organization's
// or the system's files beside it.
std::unique_ptr<QSettings> openUserSettings();

} // namespace platform
