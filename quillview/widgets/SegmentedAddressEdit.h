// The frame of the address editors (MyIpAddrEdit, MyMacAddrEdit): its parts side by side over
// the skin's edit background, separators painted between them, and the moves between parts.
// Every change of a part's text, typed or set, is reported with the parts' texts joined by the
// separator as they stand (empty parts give empty fields).
#pragma once

#include <QFrame>
#include <QVector>

#include <functional>

class AddressPartLineEdit;
class QPainter;

class SegmentedAddressEdit : public QFrame
{
    Q_OBJECT
public:
    // The moves of a part at position p: Backspace in an empty part takes the last character
    // of the part before and gives it the focus; Left at a part's start and Right at its end
    // move the cursor into the neighbouring part. Positions without that neighbour do nothing.
    void moveBackspace(int p);
    void moveLeft(int p);
    void moveRight(int p);

signals:
    void textchanged(QString text);
    void textedited(QString text);

protected:
    SegmentedAddressEdit(QWidget* parent, QChar separator);

    // Lays the parts out from left to right, links each to the next, sets the tab order.
    void setParts(const QVector<AddressPartLineEdit*>& parts);
    AddressPartLineEdit* part(int p) const;
    int partCount() const { return m_parts.size(); }
    QStringList partTexts() const;
    void setPartTexts(const QStringList& texts);
    // Shows an address that `pattern` accepts in full, split at the separator, and returns
    // true; anything else empties every part and returns false.
    bool setWholeText(const QString& text, const QString& pattern);
    // True when a part is empty; then every part is set to `filler` first.
    bool fillWhenAPartIsEmpty(const QString& filler);
    // True when `accept` takes every part's text as it stands.
    bool everyPart(const std::function<bool(const QString&)>& accept) const;

    void paintEvent(QPaintEvent* event) override;
    // Draws the separators over the background.
    virtual void paintSeparators(QPainter& painter) = 0;

private slots:
    void slot_textchanged(QString text);

private:
    QVector<AddressPartLineEdit*> m_parts;
    QChar m_separator;
};
