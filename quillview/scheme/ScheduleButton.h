// A borderless text button of the week editor that looks like a link: grey at rest, blue and
// underlined with the pointing hand under the mouse.
#pragma once

#include "widgets/QluButton.h"

class ScheduleButton : public QluButton
{
    Q_OBJECT
public:
    ScheduleButton(const QString& text, QWidget* parent);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetUnderline(bool on);
};
