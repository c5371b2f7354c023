#include "document/IntroEdit.h"

#include "document/RowBytes.h"

namespace velmora {

bool IntroEdit::perform(const EditContext& c) {
    std::vector<std::string>& intro = c.data().intro;
    if (intro == m_lines)
        return false;
    std::swap(intro, m_lines);
    return true;
}

UndoPlace IntroEdit::exchange(const EditContext& c) {
    std::swap(c.data().intro, m_lines);
    return c.place(UndoPlace::Page::Intro);
}

std::string IntroEdit::describe(int language) const {
    return StepText{Msg::sbStepIntro, {}}.text(language);
}

size_t IntroEdit::bytes() const {
    return sizeof(*this) + bytesOf(m_lines);
}

// This step keeps the lines from before the session; the later edit's own are not needed.
bool IntroEdit::absorb(Edit& next) {
    auto* later = dynamic_cast<IntroEdit*>(&next);
    return later && m_session != 0 && later->m_session == m_session;
}

bool IntroEdit::changesNothing(const EditContext& c) const {
    return c.data().intro == m_lines;
}

} // namespace velmora
