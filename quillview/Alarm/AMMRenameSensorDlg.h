// The page that gives one alarm input a new name: the field starts with its current name; OK
// stores the trimmed name, cut to NAME_BYTES of UTF-8.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluLabel;
class QluLineEdit;

class AMMRenameSensorDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    static constexpr int NAME_BYTES = 60;

    explicit AMMRenameSensorDlg(QWidget* parent);

    bool SetExeParam(unsigned int sensorId, _tagFunc_Page_Jump_Param param) override;
    QluLineEdit* nameEdit() const { return m_pNameEdit; }

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
    QluLabel* m_pNameHint;
    unsigned int m_dwSensorID;
};
