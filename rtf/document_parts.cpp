/*
 * Gives RichText, incomplete in the header, value semantics behind a unique_ptr; the special
 * members are defined here because they need the complete type. Copying clones the text, moving
 * leaves null behind, and both text() overloads present that null as an empty text.
 */
#include "rtf/document_parts.h"

#include "rtf/rich_text.h"

#include <utility>

namespace rtf {

Subdocument::Subdocument()
    : m_text(std::make_unique<RichText>())
{}

Subdocument::Subdocument(RichText text)
    : m_text(std::make_unique<RichText>(std::move(text)))
{}

Subdocument::Subdocument(const Subdocument &other)
    : m_text(other.m_text ? std::make_unique<RichText>(*other.m_text) : nullptr)
{}

Subdocument::Subdocument(Subdocument &&other) noexcept = default;

Subdocument &Subdocument::operator=(const Subdocument &other)
{
    if (this != &other)
        m_text = other.m_text ? std::make_unique<RichText>(*other.m_text) : nullptr;
    return *this;
}

Subdocument &Subdocument::operator=(Subdocument &&other) noexcept = default;

Subdocument::~Subdocument() = default;

const RichText &Subdocument::text() const
{
    static const RichText empty;
    return m_text ? *m_text : empty;
}

RichText &Subdocument::text()
{
    if (!m_text)
        m_text = std::make_unique<RichText>();
    return *m_text;
}

// Comparing through text() makes a moved-from object equal to one that holds an empty text.
bool Subdocument::operator==(const Subdocument &other) const
{
    return text() == other.text();
}

} // namespace rtf
