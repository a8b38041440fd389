#pragma once

#include <QString>

namespace rtf {

// Gives the open file fd every extended attribute of the file at path that this process can see:
// the user's own (user.*), the access control list (system.posix_acl_access) and the security
// labels. Returns false when one of them cannot be read or set, so that a new file would lose it.
// A file system without extended attributes has none to copy.
bool copyExtendedAttributes(const QString &path, int fd);

} // namespace rtf
