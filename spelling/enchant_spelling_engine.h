#pragma once

#include "base/result.h"
#include "spelling/spelling_engine.h"

#include <memory>

typedef struct str_enchant_dict EnchantDict;

namespace spelling {

// A dictionary of Enchant 2. All engines share one broker, which lives on the GUI thread. Engines
// open on the same dictionary at the same time share one session word list, as Enchant keeps one
// dictionary object for them.
class EnchantSpellingEngine : public SpellingEngine
{
public:
    // The hunspell dictionary of the user's locale, else of en_US; the personal dictionary is
    // Enchant's one for that language. Fails when neither is installed.
    static base::Result<std::unique_ptr<EnchantSpellingEngine>> forUserLanguage();
    // A dictionary that holds exactly the words of a personal word list file (one word a line),
    // which also takes the added words.
    static base::Result<std::unique_ptr<EnchantSpellingEngine>> forWordList(const QString &path);

    ~EnchantSpellingEngine() override;
    EnchantSpellingEngine(const EnchantSpellingEngine &) = delete;
    EnchantSpellingEngine &operator=(const EnchantSpellingEngine &) = delete;

    bool check(const QString &word) override;
    QStringList suggest(const QString &word) override;
    void addToPersonalDictionary(const QString &word) override;
    void ignoreForSession(const QString &word) override;

private:
    explicit EnchantSpellingEngine(EnchantDict *dict);

    EnchantDict *m_dict = nullptr;
};

} // namespace spelling
