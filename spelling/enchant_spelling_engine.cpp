/*
 * Adapts Enchant's C interface to SpellingEngine. The two factory functions ask the shared broker
 * for a dictionary and wrap it in an engine only when they get one, so m_dict is not null while an
 * engine lives. Words go to Enchant as UTF-8 with ASCII apostrophes, and suggestions come back
 * with the apostrophe style of the word asked about. Engines must be destroyed before the broker,
 * which goes away with the program's static objects.
 */
#include "spelling/enchant_spelling_engine.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <enchant.h>

namespace spelling {

namespace {

constexpr QChar TypographicApostrophe = u'\u2019';
constexpr auto FallbackLanguage = "en_US";

struct BrokerDeleter
{
    void operator()(EnchantBroker *broker) const { enchant_broker_free(broker); }
};

// Loading the providers is the slow part of Enchant, and its dictionaries and their session word
// lists belong to the broker that made them, so there is one for the whole program.
EnchantBroker *broker()
{
    // Holds before the application object exists too, since there is no GUI thread to compare with
    // yet.
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() == QCoreApplication::instance()->thread());
    static const std::unique_ptr<EnchantBroker, BrokerDeleter> instance(enchant_broker_init());
    return instance.get();
}

// Dictionaries know the ASCII apostrophe only.
QByteArray toDictionaryWord(const QString &word)
{
    // Folding a copy leaves the caller's word as typed, which suggest() needs to recognise its
    // apostrophes. "don’t" goes out as the 5 bytes of "don't" instead of 7.
    QString folded = word;
    folded.replace(TypographicApostrophe, u'\'');
    return folded.toUtf8();
}

// Enchant may clear this message at the next broker operation, so it has to be read right after
// the call that failed.
QString brokerError()
{
    const char *error = enchant_broker_get_error(broker());
    return error ? QString::fromUtf8(error) : QString();
}

} // namespace

EnchantSpellingEngine::EnchantSpellingEngine(EnchantDict *dict)
    : m_dict(dict)
{}

EnchantSpellingEngine::~EnchantSpellingEngine()
{
    enchant_broker_free_dict(broker(), m_dict);
}

base::Result<std::unique_ptr<EnchantSpellingEngine>> EnchantSpellingEngine::forUserLanguage()
{
    QStringList languages;
    // The C locale names no language.
    if (const QLocale user = QLocale::system(); user.language() != QLocale::C)
        languages.append(user.name());
    // A de_DE user gets de_DE, then en_US; an en_US user gets a single entry, so the failure
    // message does not name it twice.
    if (!languages.contains(FallbackLanguage))
        languages.append(FallbackLanguage);

    for (const QString &language : languages) {
        const QByteArray tag = language.toUtf8();
        // Enchant's own ordering would pick aspell for some languages where both are installed.
        enchant_broker_set_ordering(broker(), tag.constData(), "hunspell");
        if (!enchant_broker_dict_exists(broker(), tag.constData()))
            continue;
        // A dictionary that exists can still fail to load; the loop then goes on to the next
        // language.
        if (EnchantDict *dict = enchant_broker_request_dict(broker(), tag.constData()))
            return std::unique_ptr<EnchantSpellingEngine>(new EnchantSpellingEngine(dict));
    }
    return base::Failure{
        QString("No spelling dictionary is installed for %1.").arg(languages.join(" or "))};
}

base::Result<std::unique_ptr<EnchantSpellingEngine>>
EnchantSpellingEngine::forWordList(const QString &path)
{
    // std::make_unique cannot be used here, as the constructor is private.
    if (EnchantDict *dict
        = enchant_broker_request_pwl_dict(broker(), path.toLocal8Bit().constData()))
        return std::unique_ptr<EnchantSpellingEngine>(new EnchantSpellingEngine(dict));
    return base::Failure{
        QString("The word list %1 could not be opened: %2").arg(path, brokerError())};
}

bool EnchantSpellingEngine::check(const QString &word)
{
    const QByteArray utf8 = toDictionaryWord(word);
    // Enchant returns 0 for a known word, a positive number for an unknown one and a negative one
    // for an error, so an error counts as misspelled. The length is in bytes, not characters.
    return enchant_dict_check(m_dict, utf8.constData(), utf8.size()) == 0;
}

QStringList EnchantSpellingEngine::suggest(const QString &word)
{
    const QByteArray utf8 = toDictionaryWord(word);
    size_t count = 0;
    char **list = enchant_dict_suggest(m_dict, utf8.constData(), utf8.size(), &count);
    QStringList suggestions;
    // A word typed with typographic apostrophes gets its suggestions in the same style.
    const bool typographic = word.contains(TypographicApostrophe);
    for (size_t i = 0; i < count; ++i) {
        QString suggestion = QString::fromUtf8(list[i]);
        if (typographic)
            suggestion.replace(u'\'', TypographicApostrophe);
        suggestions.append(suggestion);
    }
    // The suggestions are copies by now, so Enchant's list can go.
    if (list)
        enchant_dict_free_string_list(m_dict, list);
    return suggestions;
}

void EnchantSpellingEngine::addToPersonalDictionary(const QString &word)
{
    // Stored in the folded form that check() looks up, so both apostrophe styles match afterwards.
    const QByteArray utf8 = toDictionaryWord(word);
    enchant_dict_add(m_dict, utf8.constData(), utf8.size());
}

void EnchantSpellingEngine::ignoreForSession(const QString &word)
{
    const QByteArray utf8 = toDictionaryWord(word);
    enchant_dict_add_to_session(m_dict, utf8.constData(), utf8.size());
}

} // namespace spelling
