#pragma once

#include <QDialog>

namespace velmora {

class ClipboardTextBox;

// The clipboard window: the clipboard's text in a plain, unwrapped, editable box. Esc or the close
// button ends it; the caller then puts the box's text back on the clipboard.
class ClipboardWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClipboardWindow(QWidget* parent = nullptr);

    ClipboardTextBox* textBox() const { return m_text; }
    // Shows the clipboard's text in the box; the box keeps that very text until it is edited.
    void setClipboardText(QString text);
    // The box's lines, each followed by CR LF; empty when the box holds no line.
    QString clipboardText() const;
    // True when clipboardText() is the text the window was given: nothing was edited, and that
    // text already had every line followed by CR LF. The clipboard then needs no new text.
    bool givesBackWhatItGot() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ClipboardTextBox* m_text;
};

} // namespace velmora
