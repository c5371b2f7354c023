#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace velmora {

// The clipboard window: the clipboard's text in a plain, unwrapped, editable box. Esc or the close
// button ends it; the caller then puts the box's text back on the clipboard.
class ClipboardWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClipboardWindow(QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return m_text; }
    // Shows the clipboard's text in the box and keeps it to hand back unchanged.
    void setClipboardText(QString text);
    // The box's lines, each followed by CR LF; empty when the box holds no line.
    QString clipboardText() const;
    // The same, but the text given to the window comes back as it is when the box was not changed
    // and that text already has this form, and the window lets go of it either way: a large text
    // is then neither copied nor held twice.
    QString takeClipboardText();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_text;
    QString m_given;
    bool m_changed = false;
};

} // namespace velmora
