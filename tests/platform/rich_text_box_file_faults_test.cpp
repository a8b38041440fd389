// Files that are not what they seem: pipes, devices, growing files, file-size limits, hard links
// and other users' files. Each case checks that the document and the file on disk are exactly as
// they were, or, for a save that must succeed, that the file is still the same file.
#include "platform/control/rich_text_box.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileFormat;
using platform::RichTextBox;
using testsupport::fileContents;
using testsupport::writeFile;

namespace {

constexpr uid_t Nobody = 65534;

enum class Node { Pipe, Socket, DeviceNode, DevZero, DevUrandom, LinkToPipe, Directory };

struct stat statusOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A node of the kind asked for, kept while it lives; skipReason says why none could be made.
class SpecialNode
{
public:
    SpecialNode(Node node, const QString &folder)
    {
        const auto local = [&folder](const char *name) {
            return folder + u'/' + name;
        };
        switch (node) {
        case Node::Pipe:
            m_path = local("pipe.rtf");
            ::mkfifo(QFile::encodeName(m_path).constData(), 0644);
            break;
        case Node::LinkToPipe:
            ::mkfifo(QFile::encodeName(local("pipe")).constData(), 0644);
            m_path = local("link.rtf");
            QFile::link(local("pipe"), m_path);
            break;
        case Node::Socket: {
            m_path = local("socket.rtf");
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(m_path);
            if (size_t(name.size()) >= sizeof(address.sun_path)) {
                m_skipReason = "the temporary folder's path is too long for a socket";
                return;
            }
            std::copy(name.begin(), name.end(), address.sun_path);
            ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            break;
        }
        case Node::DeviceNode:
            m_path = local("null.rtf");
            // The same device as /dev/null, under a name of ours.
            if (::mknod(QFile::encodeName(m_path).constData(), S_IFCHR | 0666, makedev(1, 3))
                != 0) {
                m_skipReason = "mknod is not allowed here: " + qt_error_string(errno);
                return;
            }
            break;
        case Node::DevZero:
            m_path = "/dev/zero";
            break;
        case Node::DevUrandom:
            m_path = "/dev/urandom";
            break;
        case Node::Directory:
            m_path = local("folder.rtf");
            QDir(folder).mkdir("folder.rtf");
            break;
        }
        if (!QFileInfo::exists(m_path) && node != Node::Socket)
            m_skipReason = "could not make " + m_path;
        m_mode = statusOf(m_path).st_mode;
    }
    ~SpecialNode()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SpecialNode(const SpecialNode &) = delete;
    SpecialNode &operator=(const SpecialNode &) = delete;

    QString path() const { return m_path; }
    QString skipReason() const { return m_skipReason; }
    // Still there, of the same kind: nothing replaced it.
    bool unchanged() const { return statusOf(m_path).st_mode == m_mode; }

private:
    QString m_path;
    QString m_skipReason;
    mode_t m_mode = 0;
    int m_socket = -1;
};

void fillFormattedDocument(RichTextBox &box)
{
    box.setText("Bold\nplain");
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
}

// Runs the save in a child process that is user nobody, as a second user would save.
bool saveAsNobody(const RichTextBox &box, const QString &path, QString *error)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QString reason = "cannot become user nobody";
        bool saved = false;
        if (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0) {
            const base::Result<void> result = box.SaveFile(path, FileFormat::PlainText);
            saved = bool(result);
            reason = result.error();
        }
        const QByteArray message = reason.toUtf8();
        (void)::write(channel[1], message.constData(), size_t(message.size()));
        ::_exit(saved ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray message;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof(buffer))) > 0;)
        message.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    *error = QString::fromUtf8(message);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class RichTextBoxFileFaultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        // As the editor does at start-up, so that a file-size limit fails the write instead.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void openRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<Node>("node");
        QTest::newRow("a named pipe with no writer") << Node::Pipe;
        QTest::newRow("a link to a named pipe") << Node::LinkToPipe;
        QTest::newRow("a socket") << Node::Socket;
        QTest::newRow("a device node of our own (mknod)") << Node::DeviceNode;
        QTest::newRow("/dev/zero, endless zeros") << Node::DevZero;
        QTest::newRow("/dev/urandom, endless noise") << Node::DevUrandom;
        QTest::newRow("a folder") << Node::Directory;
    }

    void openRefusesWhatIsNoRegularFile()
    {
        QFETCH(Node, node);
        testsupport::TemporaryWorkingDirectory directory;
        const SpecialNode special(node, directory.path());
        if (!special.skipReason().isEmpty())
            QSKIP(qPrintable(special.skipReason()));

        RichTextBox box;
        fillFormattedDocument(box);
        const QString before = box.TextRTF();
        const base::Result<void> loaded = box.LoadFile(special.path(), FileFormat::RichText);
        QVERIFY(!loaded);
        QVERIFY2(loaded.error().contains("is not a regular file"), qPrintable(loaded.error()));
        QCOMPARE(box.TextRTF(), before);
        QVERIFY(special.unchanged());
    }

    void openOfAGrowingFileReadsWhatItHeldAtOpening()
    {
        testsupport::TemporaryWorkingDirectory directory;
        const QString path = directory.filePath("growing.txt");
        QProcess writer;
        writer.setStandardOutputFile(path);
        // Slow enough that the document stays small.
        writer.start("sh", {"-c", "while :; do echo line; done"});
        QVERIFY(writer.waitForStarted());
        QTRY_VERIFY(QFileInfo(path).size() > 0);

        RichTextBox box;
        QVERIFY(box.LoadFile(path, FileFormat::RichText));
        writer.kill();
        writer.waitForFinished();
        // Whole lines but perhaps the last, which the writer may have been in the middle of.
        const QString text = box.Text();
        QVERIFY(!text.isEmpty());
        QVERIFY(QString("line\n").repeated(int(text.size()) / 5 + 1).startsWith(text));
        QVERIFY(text.size() <= QFileInfo(path).size());
    }

    void saveRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<Node>("node");
        QTest::newRow("onto a named pipe") << Node::Pipe;
        QTest::newRow("onto a link to a named pipe") << Node::LinkToPipe;
        QTest::newRow("onto a socket") << Node::Socket;
        QTest::newRow("onto a device node of our own (mknod)") << Node::DeviceNode;
        QTest::newRow("onto a folder") << Node::Directory;
    }

    void saveRefusesWhatIsNoRegularFile()
    {
        QFETCH(Node, node);
        testsupport::TemporaryWorkingDirectory directory;
        const SpecialNode special(node, directory.path());
        if (!special.skipReason().isEmpty())
            QSKIP(qPrintable(special.skipReason()));
        const QStringList entries
            = QDir(directory.path()).entryList(QDir::AllEntries | QDir::System);

        RichTextBox box;
        fillFormattedDocument(box);
        const QString before = box.TextRTF();
        const base::Result<void> saved = box.SaveFile(special.path(), FileFormat::RichText);
        QVERIFY(!saved);
        QVERIFY2(saved.error().contains(QFileInfo(special.path()).fileName()
                                        + "\" is not a regular file"),
                 qPrintable(saved.error()));
        QVERIFY(special.unchanged());
        QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::System), entries);
        QCOMPARE(box.TextRTF(), before);
    }

    void saveUnderAFileSizeLimitLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("replaced by rename") << false;
        QTest::newRow("written in place: a second hard link") << true;
    }

    void saveUnderAFileSizeLimitLeavesTheOldFile()
    {
        QFETCH(bool, hardLinked);
        testsupport::TemporaryWorkingDirectory directory;
        const QString path = directory.filePath("old.txt");
        const QByteArray old = QByteArray("old contents\n").repeated(100);
        QVERIFY(writeFile(path, old));
        if (hardLinked)
            QCOMPARE(
                ::link(QFile::encodeName(path), QFile::encodeName(directory.filePath("other"))), 0);
        const QStringList entries = QDir(directory.path()).entryList(QDir::Files);

        RichTextBox box;
        box.setText(QString(256 * 1024, u'x'));
        QString error;
        {
            const testsupport::FileSizeLimit limit(64 * 1024);
            const base::Result<void> saved = box.SaveFile(path, FileFormat::PlainText);
            QVERIFY(!saved);
            error = saved.error();
        }
        QVERIFY2(error.contains("File too large"), qPrintable(error));
        QCOMPARE(fileContents(path), old);
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files), entries);
        if (hardLinked)
            QCOMPARE(statusOf(path).st_ino, statusOf(directory.filePath("other")).st_ino);
        QCOMPARE(box.Text(), QString(256 * 1024, u'x'));
    }

    void saveKeepsTheSameFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a file with a second hard link") << "hard link";
        QTest::newRow("a link to a regular file") << "symbolic link";
        QTest::newRow("a file readable by its owner only") << "mode 0600";
        QTest::newRow("another user's file, saved by root") << "owned by nobody";
        QTest::newRow("root's 0666 file in a shared folder, saved by nobody") << "shared folder";
        QTest::newRow("nobody's file in root's read-only folder, saved by nobody")
            << "read-only folder";
    }

    void saveKeepsTheSameFile()
    {
        QFETCH(QString, target);
        const bool asNobody = target == "shared folder" || target == "read-only folder";
        if ((asNobody || target == "owned by nobody") && ::geteuid() != 0)
            QSKIP("needs a second user: runs only as root");

        testsupport::TemporaryWorkingDirectory directory;
        QDir folder(directory.path());
        QVERIFY(folder.mkdir("docs"));
        const QString docs = folder.filePath("docs");
        const QString path = docs + "/doc.txt";
        QVERIFY(writeFile(path, "old contents"));
        const QByteArray name = QFile::encodeName(path);
        QString saved = path;
        if (target == "hard link") {
            QCOMPARE(::link(name, QFile::encodeName(docs + "/other")), 0);
        } else if (target == "symbolic link") {
            saved = docs + "/link.txt";
            QVERIFY(QFile::link(path, saved));
        } else if (target == "mode 0600") {
            QCOMPARE(::chmod(name, 0600), 0);
        } else if (target == "owned by nobody") {
            QCOMPARE(::chown(name, Nobody, Nobody), 0);
            QCOMPARE(::chmod(name, 0664), 0);
        } else if (target == "shared folder") {
            QCOMPARE(::chmod(name, 0666), 0);
            QCOMPARE(::chmod(QFile::encodeName(docs), 0777), 0);
        } else if (target == "read-only folder") {
            QCOMPARE(::chown(name, Nobody, Nobody), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(directory.path()), 0755), 0);
        const struct stat before = statusOf(path);
        const QStringList entries = QDir(docs).entryList(QDir::AllEntries | QDir::System);

        RichTextBox box;
        box.setText("new contents");
        QString error;
        bool ok = false;
        if (asNobody) {
            ok = saveAsNobody(box, saved, &error);
        } else {
            const base::Result<void> result = box.SaveFile(saved, FileFormat::PlainText);
            ok = bool(result);
            error = result.error();
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(fileContents(path), QByteArray("new contents"));
        const struct stat after = statusOf(path);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
        if (target == "hard link")
            QCOMPARE(fileContents(docs + "/other"), QByteArray("new contents"));
        if (target == "symbolic link")
            QVERIFY(QFileInfo(saved).isSymLink());
        QCOMPARE(QDir(docs).entryList(QDir::AllEntries | QDir::System), entries);
    }
};

QTEST_MAIN(RichTextBoxFileFaultsTest)
#include "rich_text_box_file_faults_test.moc"
