// A number field for ports and other ranged integers: 10 to 65535 unless the owner sets
// another range; the plus key never reaches the field.
#pragma once

#include "QluLineEdit.h"

class QIntValidator;

class PortLineEdit : public QluLineEdit
{
    Q_OBJECT
public:
    // The device ports the pages accept, the range their hint ("IDCS_PORT_INFO") states.
    static constexpr int MIN_PORT = 10;
    static constexpr int MAX_PORT = 65535;
    static bool IsDevicePort(long long port) { return port >= MIN_PORT && port <= MAX_PORT; }

    explicit PortLineEdit(QWidget* parent = nullptr);
    explicit PortLineEdit(const QString& text, QWidget* parent = nullptr);

    void setBottom(int bottom);
    void setTop(int top);
    void setRange(int bottom, int top);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init();

    QIntValidator* m_pValidator = nullptr; // owned by the edit
};
