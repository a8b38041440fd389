/*
 * Reads a picture's group into an image and stands it in the text as a single mark. pictureWord
 * starts a fresh m_picture and hands it the kind and the sizes while the group is open.
 * finishPicture takes the image from it, adds it to the result and ties the mark to it through the
 * image index of the mark's format.
 */
#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

void Reader::pictureWord(const ControlWord &word, const Token &token)
{
    if (word.action == ControlAction::Picture) {
        // The group is skipped before m_picture is reset, so a picture inside another leaves the
        // outer one as it was.
        if (!inText()) {
            enterDestination(std::nullopt);
            return;
        }
        m_picture = PictureReader();
        enterDestination(Destination::Picture);
        return;
    }
    if (m_state.destination != Destination::Picture)
        return;
    using Dimension = PictureReader::Dimension;
    switch (word.action) {
    case ControlAction::PngPicture:
        m_picture.setKind(PictureReader::Kind::Png);
        break;
    case ControlAction::JpegPicture:
        m_picture.setKind(PictureReader::Kind::Jpeg);
        break;
    case ControlAction::OtherPicture:
        m_picture.setKind(PictureReader::Kind::Other);
        break;
    case ControlAction::PictureWidth:
        m_picture.setDimension(Dimension::Width, token.parameter);
        break;
    case ControlAction::PictureHeight:
        m_picture.setDimension(Dimension::Height, token.parameter);
        break;
    case ControlAction::PictureGoalWidth:
        m_picture.setDimension(Dimension::GoalWidth, token.parameter);
        break;
    case ControlAction::PictureGoalHeight:
        m_picture.setDimension(Dimension::GoalHeight, token.parameter);
        break;
    case ControlAction::PictureScaleX:
        m_picture.setDimension(Dimension::ScaleX, token.parameter);
        break;
    case ControlAction::PictureScaleY:
        m_picture.setDimension(Dimension::ScaleY, token.parameter);
        break;
    default:
        break;
    }
}

void Reader::finishPicture()
{
    // The state must be that of the surrounding group by now; a picture in hidden text ends here
    // and is dropped.
    if (m_state.destination != Destination::Document)
        return;
    std::optional<Image> image = m_picture.image();
    // Cleared before the check, so that a picture without a usable image leaves nothing behind
    // either.
    m_picture = PictureReader();
    if (!image)
        return;
    CharacterFormat format = characterFormat(associatedForAll());
    // The size before the image is added is the index it will have: 0 for the first.
    format.image = int(m_result.images.size());
    m_result.images.push_back(std::move(*image));
    const int index = formatIndex(format);
    flushSurrogate();
    documentContent();
    m_result.text.append(QChar(imageMark));
    extendRuns(1, index);
    // A picture counts as content like text does, so a page or section break after it ends the
    // paragraph.
    m_paragraphHasContent = true;
    recordParagraph();
}

} // namespace rtf::reading
