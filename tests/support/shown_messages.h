#pragma once

#include <QStringList>

namespace testsupport {

class MessageBoxRecorder;

// The recorded message boxes as "title / icon / text", for comparing with a table.
QStringList shownMessages(const MessageBoxRecorder &recorder);

} // namespace testsupport
