#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace velmora {

// The clipboard window: the clipboard's text in a plain, unwrapped, editable box. Esc or the close
// button ends it; the caller then puts the box's text back on the clipboard.
class TFClip : public QDialog {
    Q_OBJECT
public:
    explicit TFClip(QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return m_text; }
    // The box's lines, each followed by CR LF; empty when the box holds no line.
    QString clipboardText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_text;
};

} // namespace velmora
