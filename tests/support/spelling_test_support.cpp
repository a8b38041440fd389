/*
 * Puts an Enchant engine with a word list chosen by the test behind an automation identifier. The
 * words go to a file, a class factory captures its path, and a scoped registration swaps that
 * factory in and later puts the previous one back.
 */
#include "support/spelling_test_support.h"

#include "spelling/enchant_spelling_engine.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

namespace testsupport {

void isolateEnchant()
{
    // Static, so the folder lasts until the program ends and repeated calls set the same path.
    static QTemporaryDir configDir;
    qputenv("ENCHANT_CONFIG_DIR", configDir.path().toLocal8Bit());
}

FixedWordList::FixedWordList(const QStringList &words)
    : m_path(m_dir.filePath("words.pwl"))
{
    QFile file(m_path);
    // The last word gets a newline too, so that a word appended later starts on its own line.
    if (file.open(QIODevice::WriteOnly))
        file.write((words.join(u'\n') + u'\n').toUtf8());
}

QStringList FixedWordList::wordsOnFile() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

ScopedClassRegistration::ScopedClassRegistration(const QString &programmaticIdentifier,
                                                 platform::automation::ClassFactory factory)
    : m_identifier(programmaticIdentifier)
    , m_previous(platform::automation::registerClass(programmaticIdentifier, std::move(factory)))
{}

ScopedClassRegistration::~ScopedClassRegistration()
{
    // Puts back what registerClass() returned on construction, so overlapping registrations of one
    // identifier must end in reverse order.
    platform::automation::registerClass(m_identifier, std::move(m_previous));
}

platform::automation::ClassFactory wordProcessorOver(const QString &wordListPath)
{
    // Both lambdas copy the path, because they run after this function has returned.
    return [wordListPath]() -> std::unique_ptr<platform::automation::Dispatch> {
        return std::make_unique<spelling::SpellingWordProcessor>(
            [wordListPath]() -> base::Result<std::unique_ptr<spelling::SpellingEngine>> {
                return spelling::EnchantSpellingEngine::forWordList(wordListPath);
            });
    };
}

// The member order matters: the word file exists before the factory takes its path, and the
// registration ends before the folder is removed.
WordBasicOverWordList::WordBasicOverWordList(const QStringList &words)
    : m_words(words)
    , m_registration("Word.Basic", wordProcessorOver(m_words.path()))
{}

void clickButton(QWidget *dialog, const QString &name)
{
    auto *button = dialog->findChild<QPushButton *>(name);
    // A missing button fails the test but returns only from this helper; the caller runs on.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace testsupport
