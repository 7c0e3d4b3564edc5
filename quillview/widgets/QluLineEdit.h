// A one-line edit on the skin's edit background, without focus ring or context menu.
#pragma once

#include <QLineEdit>

class QluLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit QluLineEdit(QWidget* parent = nullptr);
    explicit QluLineEdit(const QString& text, QWidget* parent = nullptr);

    // Takes at most that many bytes of UTF-8 (what a record stores), in whole characters: a
    // typed or pasted text that does not fit loses its last characters, the text held now is
    // cut the same way. Replaces the edit's validator; a negative limit removes it.
    void setMaxBytes(int bytes);
    int maxBytes() const { return m_nMaxBytes; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();

    int m_nMaxBytes;
};
