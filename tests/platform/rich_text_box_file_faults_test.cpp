// Files that are not what they seem: pipes, devices, growing files, file-size limits, hard links
// and other users' files. Each case checks that the document and the file on disk are exactly as
// they were, or, for a save that must succeed, that the file is still the same file.
#include "platform/control/rich_text_box.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <map>
#include <optional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using platform::FileFormat;
using platform::RichTextBox;
using testsupport::fileContents;
using testsupport::writeFile;

namespace {

// The number serves as user id and as group id alike, in chown, setgid and setuid.
constexpr uid_t Nobody = 65534;

// The kinds named after /dev stand for the system's own devices, which are only opened here; the
// others are made in the test's folder.
enum class Node { Pipe, Socket, DeviceNode, DevZero, DevUrandom, LinkToPipe, Directory };

// Follows links, so a link to a pipe reports the pipe. When stat fails the result stays all zero,
// so a vanished file has mode 0 and differs from whatever was there.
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
    // A case that cannot make its node sets the reason and returns early with m_mode still 0, so
    // callers have to look at skipReason before they use the node.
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
            // Binding the socket is what makes the entry in the folder. The descriptor stays open
            // until the destructor runs.
            m_path = local("socket.rtf");
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(m_path);
            // sun_path has a fixed size and needs a closing zero byte, so a name that fills it
            // exactly is refused too. The zeroed address supplies that byte for shorter names.
            if (size_t(name.size()) >= sizeof(address.sun_path)) {
                m_skipReason = "the temporary folder's path is too long for a socket";
                return;
            }
            std::copy(name.begin(), name.end(), address.sun_path);
            ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            break;
        }
        case Node::DeviceNode:
            // Making a device node normally takes root's rights, so an ordinary user's run skips
            // this case with the system's reason.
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
        // The mode holds the file type as well as the permissions, so a regular file put in the
        // node's place would show as a change.
        m_mode = statusOf(m_path).st_mode;
    }
    // Only the descriptor is released; the entries on disk are not removed here.
    ~SpecialNode()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // A copy would hold the same descriptor, and it would be closed twice.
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
    // -1 means no socket was opened, and the destructor then closes nothing.
    int m_socket = -1;
};

// Makes just the first line bold, the four characters of "Bold". Comparing TextRTF before and
// after then shows lost formatting as well as lost text.
void fillFormattedDocument(RichTextBox &box)
{
    box.setText("Bold\nplain");
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
}

// Runs the save in a child process that is user nobody, as a second user would save, with a home
// folder of its own in folder.
bool saveAsNobody(RichTextBox &box, const QString &path, const QString &folder, QString *error)
{
    // The folder is made and handed over while the process is still root, since nobody could not
    // do either in a folder of root's. Callers skip the test when they are not root.
    const QString home = folder + "/nobody-home";
    if (!QDir().mkpath(home) || ::chown(QFile::encodeName(home), Nobody, Nobody) != 0)
        return false;
    // The pipe brings back the error text, and the child's exit status says whether the save
    // succeeded.
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    // The child gets a copy of the whole process, box included, so the document needs no passing
    // on. Giving up root there leaves the test process as it was.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QString reason = "cannot become user nobody";
        bool saved = false;
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0) {
            qputenv("HOME", QFile::encodeName(home));
            const base::Result<void> result = box.SaveFile(path, FileFormat::PlainText);
            saved = bool(result);
            reason = result.error();
        }
        const QByteArray message = reason.toUtf8();
        (void)::write(channel[1], message.constData(), size_t(message.size()));
        ::_exit(saved ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent's own write end is closed by now, so the read ends when the child exits; with it
    // open the loop would wait forever. Reading comes before waitpid so that a child writing a
    // long message is not stuck on a full pipe.
    QByteArray message;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof(buffer))) > 0;)
        message.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    *error = QString::fromUtf8(message);
    // A child ended by a signal counts as a failed save, not only one that exits with another
    // code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ostrel-rtf in a process of its own with a home folder of its own, where it keeps the record of
// saves cut off; as nobody when asked; under strace when a fault is to be injected into it.
class Tool
{
public:
    // Killed is an end by a signal, Failed a normal exit with a code other than 0. The kill test
    // needs the two apart, so that an ordinary error does not pass for an injected kill.
    enum class Outcome { Finished, Killed, Failed };

    // program: the tool's executable, which nobody must be able to reach when it runs as nobody.
    Tool(const QString &home, bool asNobody, const QString &program = OSTREL_RTF_TOOL)
        : m_home(home)
        , m_program(program)
        , m_asNobody(asNobody)
    {}

    // injection is strace's, as "pwrite64:signal=SIGKILL:when=2", into each of the tool's threads
    // (a save writes on one of its own), counted in each.
    Outcome run(const QStringList &arguments, const QString &injection = {}) const
    {
        // Starts the tool, directly or under strace, waits for its end and turns the way it ended
        // into an Outcome.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_home);
        // This variable would take precedence over HOME, and the records would land outside
        // stateFolder.
        environment.remove("XDG_DATA_HOME");
        if (m_asNobody) {
            // Runs in the child before the program starts, so strace runs as nobody too when it is
            // used. The extra groups and the group have to go while the process is still root.
            // Exit code 127 makes run report Failed.
            process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                    ::_exit(127);
            });
        }
        // LeakSanitizer cannot run under ptrace, and would fail every run that strace watches.
        if (!injection.isEmpty())
            environment.insert("ASAN_OPTIONS",
                               environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        process.setProcessEnvironment(environment);
        // With -f strace follows the tool's threads, and its trace goes to /dev/null because only
        // the injected fault matters.
        if (injection.isEmpty())
            process.start(m_program, arguments);
        else
            process.start(
                "strace",
                QStringList{"-f", "-o", "/dev/null", "-e", "inject=" + injection, m_program}
                    + arguments);
        // No time limit, as a run under strace can be slow.
        process.waitForFinished(-1);
        // When the traced program dies by a signal, strace ends itself with the same one, so a
        // kill shows here with or without strace in between.
        if (process.exitStatus() == QProcess::CrashExit)
            return Outcome::Killed;
        return process.exitCode() == 0 ? Outcome::Finished : Outcome::Failed;
    }

    // Where the tool records its cut-off saves.
    QString stateFolder() const
    {
        // Follows from the HOME that run sets, and holds only because run removes XDG_DATA_HOME.
        return m_home + "/.local/share/Ostrel/Ostrel Edit/interrupted-saves";
    }

private:
    QString m_home;
    QString m_program;
    bool m_asNobody = false;
};

// Each attribute's name and value.
std::map<QByteArray, QByteArray> extendedAttributesOf(const QString &path)
{
    // The names come as one block with a zero byte after each, so splitting leaves an empty last
    // piece, which the loop skips.
    const QByteArray name = QFile::encodeName(path);
    QByteArray names(4096, '\0');
    // A failed call returns -1; the max turns that into an empty list instead of a negative size.
    names.resize(std::max<ssize_t>(0, ::listxattr(name, names.data(), size_t(names.size()))));
    std::map<QByteArray, QByteArray> attributes;
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        // An unreadable value becomes empty, but its name stays in the map, so a comparison still
        // sees the attribute.
        QByteArray value(4096, '\0');
        value.resize(std::max<ssize_t>(
            0, ::getxattr(name, attribute.constData(), value.data(), size_t(value.size()))));
        attributes[attribute] = value;
    }
    return attributes;
}

// An access control list that lets nobody read the file, as setfacl -m u:nobody:r writes it.
QByteArray aclReadableByNobody()
{
    // Two fields of 2 bytes and one of 4 make 8 bytes an entry once they are written out one by
    // one.
    struct Entry
    {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    constexpr quint32 NoId = 0xffffffff;
    // Only the second entry names a user: nobody, with permission 4, which is read. The rest carry
    // NoId.
    const Entry entries[]
        = {{0x01, 6, NoId}, {0x02, 4, Nobody}, {0x04, 4, NoId}, {0x10, 4, NoId}, {0x20, 0, NoId}};
    QByteArray acl;
    // The argument's type decides how many bytes are added, which is why the header below is cast
    // to quint32. The bytes are little-endian on any machine.
    const auto append = [&acl](auto value) {
        const auto little = qToLittleEndian(value);
        acl.append(reinterpret_cast<const char *>(&little), sizeof(little));
    };
    // The 4 header bytes come first, then five entries of 8, 44 bytes in all.
    append(quint32(2));
    for (const Entry &entry : entries) {
        append(entry.tag);
        append(entry.permissions);
        append(entry.id);
    }
    return acl;
}

} // namespace

// Most checks call RichTextBox in the test's own process. Those that kill a save or make a system
// call fail go through Tool instead, so that the fault strikes another process and the test lives
// on to look at the files.
class RichTextBoxFileFaultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // SIGXFSZ ends a process by default. Once it is ignored, a write past the limit returns an
    // error, whose text "File too large" the size-limit test looks for.
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        // As the editor does at start-up, so that a file-size limit fails the write instead.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void openRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<Node>("node");
        // A plain open for reading would wait here for a writer that never comes, so the refusal
        // has to come without such a wait.
        QTest::newRow("a named pipe with no writer") << Node::Pipe;
        QTest::newRow("a link to a named pipe") << Node::LinkToPipe;
        QTest::newRow("a socket") << Node::Socket;
        QTest::newRow("a device node of our own (mknod)") << Node::DeviceNode;
        // These two never reach an end, so reading first and judging afterwards would not return.
        QTest::newRow("/dev/zero, endless zeros") << Node::DevZero;
        QTest::newRow("/dev/urandom, endless noise") << Node::DevUrandom;
        QTest::newRow("a folder") << Node::Directory;
    }

    void openRefusesWhatIsNoRegularFile()
    {
        QFETCH(Node, node);
        testsupport::TemporaryWorkingDirectory directory;
        // Declared after the directory, so it is destroyed first and its socket is closed before
        // the directory object goes.
        const SpecialNode special(node, directory.path());
        if (!special.skipReason().isEmpty())
            QSKIP(qPrintable(special.skipReason()));

        RichTextBox box;
        fillFormattedDocument(box);
        const QString before = box.TextRTF();
        const base::Result<void> loaded = box.LoadFile(special.path(), FileFormat::RichText);
        QVERIFY(!loaded);
        // The wording matters: a load that failed for another reason, such as a read error, must
        // not pass as this refusal.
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
        // As fast as it can: the file grows while it is opened and read.
        writer.start("sh", {"-c", "while :; do echo line; done"});
        QVERIFY(writer.waitForStarted());
        // Waits until the shell has written something, so that heldBefore is more than 0 and the
        // lower bound below means something.
        QTRY_VERIFY(QFileInfo(path).size() > 0);
        // Taken before LoadFile, so the file can only be this long or longer when it is opened.
        const qint64 heldBefore = QFileInfo(path).size();

        RichTextBox box;
        QVERIFY(box.LoadFile(path, FileFormat::RichText));
        // The writer is stopped before the file is read again, so that the comparison is made with
        // a file at rest.
        writer.kill();
        writer.waitForFinished();
        // At least what the file held before the open, and never bytes it did not hold then: a
        // beginning of what it holds in the end.
        const QString text = box.Text();
        // Characters can be compared with bytes because the file holds only ASCII: each "line"
        // with its line break is 5 of both.
        QVERIFY(text.size() >= heldBefore);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromLatin1(file.readAll()).startsWith(text));
    }

    void openOfAFileThatReportsNoSize_data()
    {
        // Files under /proc report size 0 although reading them gives text, so a reader that
        // trusted the size would show them empty.
        QTest::addColumn<QString>("path");    // empty: a file of our own with nothing in it
        QTest::addColumn<QString>("shown");   // a line the document shows; empty: none
        QTest::addColumn<QString>("refusal"); // empty: the file opens
        // A line that holds whichever thread reads the file (the system keeps 15 bytes of the
        // program's name); the state is that of the main thread, which waits for the read.
        QTest::newRow("/proc/self/status")
            << "/proc/self/status"
            << "Name:\t" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15)
            << "";
        QTest::newRow("/proc/cpuinfo") << "/proc/cpuinfo"
                                       << ""
                                       << "";
        // Nothing is mapped at address 0, so the first read fails with EIO. The refusal has to be
        // exactly the system's text for it.
        QTest::newRow("/proc/self/mem, which gives no read at its start")
            << "/proc/self/mem"
            << "" << qt_error_string(EIO);
        QTest::newRow("an empty file opens empty") << ""
                                                   << ""
                                                   << "";
    }

    void openOfAFileThatReportsNoSize()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        testsupport::TemporaryWorkingDirectory directory;
        // path is this row's own copy, so it can be pointed at a fresh file.
        if (path.isEmpty()) {
            path = directory.filePath("empty.rtf");
            QVERIFY(writeFile(path, {}));
        }
        // Confirms the premise of every row before the file is opened: the size really reads as 0.
        QCOMPARE(QFileInfo(path).size(), 0);

        RichTextBox box;
        fillFormattedDocument(box);
        const QString before = box.TextRTF();
        const base::Result<void> loaded = box.LoadFile(path, FileFormat::RichText);
        if (!refusal.isEmpty()) {
            QVERIFY(!loaded);
            QCOMPARE(loaded.error(), refusal);
            QCOMPARE(box.TextRTF(), before);
            return;
        }
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error()));
        if (path.startsWith("/proc/")) {
            // What the file held a moment later, as another program reads it.
            QVERIFY(!box.Text().isEmpty());
            if (!shown.isEmpty())
                QVERIFY2(box.Text().split('\n').contains(shown), qPrintable(box.Text()));
            // Only the first line is compared, since later ones, such as memory or clock figures,
            // can change between the two reads.
            const QStringList lines = box.Text().split('\n');
            QVERIFY(fileContents(path).startsWith(lines.first().toUtf8()));
        } else {
            QCOMPARE(box.Text(), QString());
        }
    }

    void saveRefusesWhatIsNoRegularFile_data()
    {
        // Only nodes made in the test's own folder are saved onto; the system's /dev nodes have no
        // row here.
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
        // Without QDir::System the listing would leave out pipes, sockets and devices, and the
        // node itself would be missing from the comparison.
        const QStringList entries
            = QDir(directory.path()).entryList(QDir::AllEntries | QDir::System);

        RichTextBox box;
        fillFormattedDocument(box);
        const QString before = box.TextRTF();
        const base::Result<void> saved = box.SaveFile(special.path(), FileFormat::RichText);
        QVERIFY(!saved);
        // The message has to name the path the user gave: for the link that is link.rtf, not the
        // pipe behind it.
        QVERIFY2(saved.error().contains(QFileInfo(special.path()).fileName()
                                        + "\" is not a regular file"),
                 qPrintable(saved.error()));
        QVERIFY(special.unchanged());
        QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::System), entries);
        QCOMPARE(box.TextRTF(), before);
    }

    void saveUnderAFileSizeLimitLeavesTheOldFile_data()
    {
        // A second hard link matters because a rename would put a new file under one name and
        // leave the other with the old contents.
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("replaced by rename") << false;
        QTest::newRow("written in place: a second hard link") << true;
    }

    void saveUnderAFileSizeLimitLeavesTheOldFile()
    {
        QFETCH(bool, hardLinked);
        testsupport::TemporaryWorkingDirectory directory;
        const QString path = directory.filePath("old.txt");
        // 13 bytes times 100 is 1300, well under the limit of 65536, while the new text of 262144
        // characters goes past it. The save therefore fails for its length and not at its first
        // byte.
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
            // The limit object lives only in this block; the error is copied out for the checks
            // that follow.
            const testsupport::FileSizeLimit limit(64 * 1024);
            const base::Result<void> saved = box.SaveFile(path, FileFormat::PlainText);
            QVERIFY(!saved);
            error = saved.error();
        }
        QVERIFY2(error.contains("File too large"), qPrintable(error));
        QCOMPARE(fileContents(path), old);
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files), entries);
        // Equal inode numbers show that both names still lead to one file after the failed save.
        if (hardLinked)
            QCOMPARE(statusOf(path).st_ino, statusOf(directory.filePath("other")).st_ino);
        QCOMPARE(box.Text(), QString(256 * 1024, u'x'));
    }

    void saveKeepsTheSameFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a file with a second hard link") << "hard link";
        // The name is 250 + 4 = 254 bytes, and Linux file systems commonly allow 255, so a longer
        // name derived from it for a copy does not fit.
        QTest::newRow("a second hard link, a name too long for a copy beside it")
            << "hard link, long name";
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
        // Giving files to another user and becoming that user both take root's rights.
        if ((asNobody || target == "owned by nobody") && ::geteuid() != 0)
            QSKIP("needs a second user: runs only as root");

        testsupport::TemporaryWorkingDirectory directory;
        QDir folder(directory.path());
        QVERIFY(folder.mkdir("docs"));
        const QString docs = folder.filePath("docs");
        const bool longName = target == "hard link, long name";
        const QString path = docs + u'/' + (longName ? QString(250, u'n') : "doc") + ".txt";
        QVERIFY(writeFile(path, "old contents"));
        const QByteArray name = QFile::encodeName(path);
        // saved is the name handed to SaveFile and path the file whose contents are checked; they
        // differ only for the symbolic link.
        QString saved = path;
        if (target.startsWith("hard link")) {
            QCOMPARE(::link(name, QFile::encodeName(docs + "/other")), 0);
        } else if (target == "symbolic link") {
            saved = docs + "/link.txt";
            QVERIFY(QFile::link(path, saved));
        } else if (target == "mode 0600") {
            QCOMPARE(::chmod(name, 0600), 0);
        } else if (target == "owned by nobody") {
            // A new file made by root in its place would belong to root, unless it is given back;
            // the owner check below would show that.
            QCOMPARE(::chown(name, Nobody, Nobody), 0);
            QCOMPARE(::chmod(name, 0664), 0);
        } else if (target == "shared folder") {
            // Nobody may create files in this folder, yet a file of its own put in place of root's
            // would change the owner, so being able to replace the file is not enough.
            QCOMPARE(::chmod(name, 0666), 0);
            QCOMPARE(::chmod(QFile::encodeName(docs), 0777), 0);
        } else if (target == "read-only folder") {
            // Nobody may write the file but cannot create another beside it, because docs still
            // belongs to root.
            QCOMPARE(::chown(name, Nobody, Nobody), 0);
        }
        // Nobody has to pass through this folder to reach docs, so others need search permission
        // on it.
        QCOMPARE(::chmod(QFile::encodeName(directory.path()), 0755), 0);
        // Taken after all owner, mode and link changes above, so any difference later comes from
        // the save.
        const struct stat before = statusOf(path);
        const QStringList entries = QDir(docs).entryList(QDir::AllEntries | QDir::System);

        RichTextBox box;
        box.setText("new contents");
        QString error;
        bool ok = false;
        if (asNobody) {
            ok = saveAsNobody(box, saved, directory.path(), &error);
        } else {
            const base::Result<void> result = box.SaveFile(saved, FileFormat::PlainText);
            ok = bool(result);
            error = result.error();
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(fileContents(path), QByteArray("new contents"));
        // The inode is not compared, since this test asks only that owner, group, mode and link
        // count survive. For a hard link the count is 2, and a replacement by rename would bring
        // it down to 1.
        const struct stat after = statusOf(path);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
        if (target.startsWith("hard link"))
            QCOMPARE(fileContents(docs + "/other"), QByteArray("new contents"));
        // A save that replaced the link itself would leave a regular file under this name.
        if (target == "symbolic link")
            QVERIFY(QFileInfo(saved).isSymLink());
        QCOMPARE(QDir(docs).entryList(QDir::AllEntries | QDir::System), entries);
    }
    void saveKilledAtAnyStepLeavesTheOldOrTheNewFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("longer");
        QTest::addColumn<QString>("recovery");
        // Each target gets two rows, one for each way of recovering: opening the file again, or
        // the recovery a start runs.
        for (const char *recovery : {"open", "start"}) {
            const auto row = [recovery](const char *name) -> QTestData & {
                return QTest::addRow("%s, then the next %s", name, recovery);
            };
            row("in place: a second hard link, the new file longer")
                << "hard link" << true << recovery;
            row("in place: a second hard link, the new file shorter")
                << "hard link" << false << recovery;
            row("in place: nobody's file in root's read-only folder, saved by nobody")
                << "read-only folder" << true << recovery;
            row("replaced by rename: a file of one link") << "one link" << false << recovery;
        }
    }

    // Every step that changes a file is stopped in turn, as if the program were killed right
    // there; after the next open or start, the file is the old one or the new one, whole.
    void saveKilledAtAnyStepLeavesTheOldOrTheNewFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, longer);
        QFETCH(QString, recovery);
        QVERIFY2(!QStandardPaths::findExecutable("strace").isEmpty(),
                 "strace is missing (scripts/install-deps installs it)");
        const bool asNobody = target == "read-only folder";
        if (asNobody && ::geteuid() != 0)
            QSKIP("needs a second user: runs only as root");

        testsupport::TemporaryWorkingDirectory directory;
        QCOMPARE(::chmod(QFile::encodeName(directory.path()), 0755), 0);
        QDir folder(directory.path());
        QVERIFY(folder.mkdir("docs") && folder.mkdir("home"));
        const QString docs = folder.filePath("docs");
        const QString path = docs + "/doc.txt";
        const QString home = folder.filePath("home");
        if (asNobody)
            QCOMPARE(::chown(QFile::encodeName(home), Nobody, Nobody), 0);
        // word0 to word1499 joined by spaces come to 12389 bytes. That lies between the two old
        // files, 100 lines of 12 bytes (1200) and 4000 lines (48000), so the new file is longer or
        // shorter as the row says.
        QStringList words;
        for (int word = 0; word < 1500; ++word)
            words << QString("word%1").arg(word);
        const QString source = folder.filePath("new.rtf");
        QVERIFY(writeFile(source, "{\\rtf1\\ansi " + words.join(' ').toLatin1() + "}"));
        // The build may stand in a folder that only its owner may enter (a CI clone does).
        const QString program = folder.filePath("ostrel-rtf");
        QVERIFY(QFile::copy(OSTREL_RTF_TOOL, program));
        const Tool tool(home, asNobody, program);
        // The reference run has a home of its own, so it leaves nothing in the home whose records
        // are checked below.
        QVERIFY(folder.mkdir("reference"));
        QCOMPARE(Tool(folder.filePath("reference"), false)
                     .run({"convert", source, folder.filePath("new.txt"), "txt"}),
                 Tool::Outcome::Finished);
        const QByteArray newBytes = fileContents(folder.filePath("new.txt"));
        const QByteArray old = QByteArray("an old line\n").repeated(longer ? 100 : 4000);
        QVERIFY(writeFile(path, old));
        // Made once and not at each step, so the inode check in the loop also covers the saves and
        // recoveries before it.
        if (target == "hard link")
            QCOMPARE(::link(QFile::encodeName(path), QFile::encodeName(docs + "/other")), 0);
        if (asNobody)
            QCOMPARE(::chown(QFile::encodeName(path), Nobody, Nobody), 0);

        // Those that change a file or a folder; a kill just before any other call leaves what the
        // last of these left.
        const QStringList changingCalls = {"write",
                                           "pwrite64",
                                           "ftruncate",
                                           "fsync",
                                           "fdatasync",
                                           "unlink",
                                           "symlink",
                                           "linkat",
                                           "rename",
                                           "fchmod",
                                           "fsetxattr"};
        int kills = 0;
        for (const QString &call : changingCalls) {
            // Step n kills the tool at the nth such call of a thread. The loop ends when a run
            // finishes because no thread makes that many: with two fsync calls, steps 1 and 2 are
            // killed and step 3 finishes. A call the tool does not make finishes at step 1.
            for (int step = 1;; ++step) {
                // Puts the old contents back; otherwise a later step would start from the new
                // bytes, and keeping the old file could not be told from having saved.
                QVERIFY(writeFile(path, old));
                const Tool::Outcome saved
                    = tool.run({"convert", source, path, "txt"},
                               QString("%1:signal=SIGKILL:when=%2").arg(call).arg(step));
                if (saved == Tool::Outcome::Finished) {
                    QCOMPARE(fileContents(path), newBytes);
                    break;
                }
                // Neither finished nor killed means the tool or strace failed by itself, and such
                // a run says nothing about the step.
                QCOMPARE(saved, Tool::Outcome::Killed);
                ++kills;
                // "text" is given the file's path, while "recover" gets none and has to find the
                // file through the record in the home folder.
                const QStringList next
                    = recovery == "open" ? QStringList{"text", path} : QStringList{"recover"};
                QCOMPARE(tool.run(next), Tool::Outcome::Finished);
                const QByteArray now = fileContents(path);
                // Anything in between, such as new bytes at the front and old ones after them, is
                // the damage this test looks for.
                QVERIFY2(now == old || now == newBytes,
                         qPrintable(QString("killed at %1 number %2: %3 bytes, neither the old "
                                            "file nor the new one")
                                        .arg(call)
                                        .arg(step)
                                        .arg(now.size())));
                QVERIFY2(
                    !QFileInfo::exists(docs + "/.doc.txt.ostrel-saving"),
                    qPrintable(
                        QString("killed at %1 number %2: a copy is left").arg(call).arg(step)));
                // No record may outlast the recovery. The check also holds when the folder was
                // never made.
                QVERIFY(QDir(tool.stateFolder()).isEmpty());
                if (target == "hard link")
                    QCOMPARE(statusOf(path).st_ino, statusOf(docs + "/other").st_ino);
                // A replacement made by another user would change the owner, so this shows the
                // file stayed nobody's through the kill and the recovery.
                if (asNobody)
                    QCOMPARE(statusOf(path).st_uid, Nobody);
            }
        }
        // If the injection never took effect, every run would finish at step 1 and the loop would
        // pass without testing a kill.
        QVERIFY(kills > 0);
    }

    void saveKeepsExtendedAttributes_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("injection");
        // Says whether a new file may take the old one's place, which shows as another inode
        // number.
        QTest::addColumn<bool>("replaced");
        QTest::newRow("a user attribute, replaced by rename")
            << QByteArray("user.ostrel.note") << QByteArray("kept") << QString() << true;
        QTest::newRow("an access control list, replaced by rename")
            << QByteArray("system.posix_acl_access") << aclReadableByNobody() << QString() << true;
        // With fsetxattr failing, a new file would lose the attribute, so the save has to write
        // into the old file, which still has it.
        QTest::newRow("an attribute the new file cannot take: written in place")
            << QByteArray("user.ostrel.note") << QByteArray("kept")
            << QString("fsetxattr:error=EPERM") << false;
    }

    void saveKeepsExtendedAttributes()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(QByteArray, value);
        QFETCH(QString, injection);
        QFETCH(bool, replaced);
        QVERIFY2(!QStandardPaths::findExecutable("strace").isEmpty(),
                 "strace is missing (scripts/install-deps installs it)");
        testsupport::TemporaryWorkingDirectory directory;
        QVERIFY(QDir(directory.path()).mkdir("home"));
        const QString path = directory.filePath("doc.txt");
        const QString source = directory.filePath("new.rtf");
        QVERIFY(writeFile(source, "{\\rtf1 new contents}"));
        QVERIFY(writeFile(path, "old contents"));
        QCOMPARE(::setxattr(QFile::encodeName(path),
                            attribute.constData(),
                            value.constData(),
                            size_t(value.size()),
                            0),
                 0);
        // Read back from the file instead of built from the row, so attributes the system added by
        // itself are compared too.
        const std::map<QByteArray, QByteArray> attributes = extendedAttributesOf(path);
        // Taken after the attribute is set, because an access control list can change the
        // permission bits of the mode.
        const struct stat before = statusOf(path);

        const Tool tool(directory.filePath("home"), false);
        // Finished is expected under the injected error as well: the refusal of the attribute must
        // not fail the save. An empty injection runs the tool without strace.
        QCOMPARE(tool.run({"convert", source, path, "txt"}, injection), Tool::Outcome::Finished);
        QCOMPARE(fileContents(path), QByteArray("new contents"));
        QVERIFY(extendedAttributesOf(path) == attributes);
        QCOMPARE(statusOf(path).st_mode, before.st_mode);
        // A new file made while the old one still exists cannot share its inode number, so a
        // different number means replaced and the same one means written in place.
        QCOMPARE(statusOf(path).st_ino != before.st_ino, replaced);
    }
};

QTEST_MAIN(RichTextBoxFileFaultsTest)
#include "rich_text_box_file_faults_test.moc"
