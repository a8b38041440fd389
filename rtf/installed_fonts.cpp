#include "rtf/installed_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>

namespace rtf {

namespace {

// Enough for any document a person wrote; a table beyond it is generated, or hostile.
constexpr int systemMatchesPerDocument = 32;

QFont::StyleHint styleHint(FontFamily family)
{
    switch (family) {
    case FontFamily::Roman:
        return QFont::Serif;
    case FontFamily::Swiss:
        return QFont::SansSerif;
    case FontFamily::Modern:
        return QFont::Monospace;
    case FontFamily::Script:
        return QFont::Cursive;
    default:
        // Decorative and symbol faces differ too much for any one of them to stand in.
        return QFont::AnyStyle;
    }
}

// Names are keyed case-folded, as fontconfig matches them.
class Families
{
public:
    Families()
    {
        for (const QString &family : QFontDatabase::families()) {
            m_installed.insert(family.toCaseFolded(), family);
            // A family that several foundries make is listed as "family [foundry]".
            if (const qsizetype foundry = family.indexOf(u" ["); foundry > 0) {
                const QString plain = family.left(foundry).toCaseFolded();
                if (!m_installed.contains(plain))
                    m_installed.insert(plain, family);
            }
        }
    }

    QString installed(const QString &name) const { return m_installed.value(name.toCaseFolded()); }

    // What Qt shows a font of that name and kind in, as fontconfig matches it.
    QString matched(const QString &name, QFont::StyleHint hint)
    {
        const QString key = name.toCaseFolded() + QChar(u'\n') + QString::number(int(hint));
        const QMutexLocker lock(&m_mutex);
        auto known = m_matched.constFind(key);
        if (known == m_matched.cend()) {
            QFont font(name);
            font.setStyleHint(hint);
            known = m_matched.insert(key, QFontInfo(font).family());
        }
        return *known;
    }

    // The face of that kind that shows a name the system does not know.
    QString ofKind(QFont::StyleHint hint) { return matched(u"ostrel-no-such-font"_qs, hint); }

private:
    QHash<QString, QString> m_installed;
    QMutex m_mutex;
    QHash<QString, QString> m_matched;
};

Families &families()
{
    static Families known;
    return known;
}

} // namespace

InstalledFonts::InstalledFonts(QString defaultFamily)
    : m_defaultFamily(std::move(defaultFamily))
{}

QString InstalledFonts::family(const Font &font)
{
    auto chosen = m_chosen.constFind(font);
    if (chosen == m_chosen.cend())
        chosen = m_chosen.insert(font, shownFamily(font));
    return *chosen;
}

QString InstalledFonts::shownFamily(const Font &font)
{
    Families &known = families();
    if (QString installed = known.installed(font.name); !installed.isEmpty())
        return installed;
    if (QString installed = known.installed(font.alternative); !installed.isEmpty())
        return installed;
    const QFont::StyleHint hint = styleHint(font.family);
    for (const QString &name : {font.name, font.alternative}) {
        if (name.isEmpty() || ++m_uninstalled > systemMatchesPerDocument)
            break;
        // fontconfig shows a name it does not know in its face of the kind: only another answer
        // is a stand-in for that font.
        const QString standIn = known.matched(name, hint);
        if (standIn != known.ofKind(hint))
            return standIn;
    }
    return hint != QFont::AnyStyle ? known.ofKind(hint) : m_defaultFamily;
}

} // namespace rtf
