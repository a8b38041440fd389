/*
 * Flattens each recorded message box into one string, in the order recorded, so that a test
 * compares plain lists.
 */
#include "support/shown_messages.h"

#include "support/test_support.h"

namespace testsupport {

namespace {

QString iconName(platform::MessageIcon icon)
{
    switch (icon) {
    case platform::MessageIcon::None:
        return "None";
    case platform::MessageIcon::Information:
        return "Information";
    case platform::MessageIcon::Warning:
        return "Warning";
    case platform::MessageIcon::Critical:
        return "Critical";
    }
    // Reached only by a value outside the enumerators; without a default case the compiler can
    // warn about a new one.
    return {};
}

} // namespace

QStringList shownMessages(const MessageBoxRecorder &recorder)
{
    QStringList shown;
    for (const platform::MessageBoxCall &call : recorder.calls())
        shown << call.title + " / " + iconName(call.icon) + " / " + call.text;
    return shown;
}

} // namespace testsupport
