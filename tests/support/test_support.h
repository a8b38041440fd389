#pragma once

#include "platform/dialogs/message_box.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

class QTextDocument;

namespace testsupport {

// Records every message box shown while it lives, and answers each at once: OK, and a question
// with its default, No, unless answerQuestions says otherwise.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    const std::vector<platform::MessageBoxCall> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    void answerQuestions(platform::MessageAnswer answer) { m_answer = answer; }

private:
    std::vector<platform::MessageBoxCall> m_calls;
    platform::MessageAnswer m_answer = platform::MessageAnswer::No;
};

// Makes a fresh temporary folder the working directory, and restores the previous one on exit.
class TemporaryWorkingDirectory
{
public:
    TemporaryWorkingDirectory();
    ~TemporaryWorkingDirectory();
    TemporaryWorkingDirectory(const TemporaryWorkingDirectory &) = delete;
    TemporaryWorkingDirectory &operator=(const TemporaryWorkingDirectory &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// How many pictures the document holds.
int pictureCount(const QTextDocument &document);

// A file's bytes, empty when it cannot be read; and a file written whole, or false.
QByteArray fileContents(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// The RTF files of tests/fixtures/rtf, written by other programs or by hand, by their paths
// relative to that folder.
QStringList rtfFixtures();

// Standard test isolation: QStandardPaths test mode, and settings kept in a temporary folder, in
// the file that a default-constructed QSettings uses.
void isolateTestEnvironment();

} // namespace testsupport
