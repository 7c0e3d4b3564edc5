/*
 * Renames one alarm input. SetExeParam remembers the sensor id and puts the current name,
 * selected, into the field; slot_Enter trims, checks and shortens the text before a pack carries
 * it to that sensor. SetExeParam has to come first, as the id starts at 0.
 */
#include "AMMRenameSensorDlg.h"

#include "device/CAreaHelper.h"
#include "config/CAppHelper.h"
#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 280, 290, 200, 505, 300, 26, 30, -4};

} // namespace

AMMRenameSensorDlg::AMMRenameSensorDlg(QWidget* parent)
    : TitleLineViewBase(parent, true)
    , m_dwSensorID(0)
{
    setMainTitle(Text("IDCS_CHANGE_SENSOR_NAME_S"));
    setChildTitle(Text("IDCS_CHANGE_SENSOR_NAME_ILLUSTRATE"));
    m_pNameLabel = FormRow::Label("IDCS_NEW_NAME", m_pBodyWidget);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("sensorNameEdit"));
    // The field limits characters, not bytes, so this alone does not keep the name within
    // NAME_BYTES. Sixty characters of three UTF-8 bytes each fit the field but take 180 bytes;
    // slot_Enter cuts them to 60 bytes, which is 20 characters.
    m_pNameEdit->setMaxLength(NAME_BYTES);
    m_pNameHint = FormRow::Hint("IDCS_NAME_INFO", m_pBodyWidget);
    m_pBodyWidget->setMinimumSize(800, 167);
}

bool AMMRenameSensorDlg::SetExeParam(unsigned int sensorId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(sensorId, param);
    m_dwSensorID = sensorId;
    QString name;
    {
        COneNodeIterator it(sensorId);
        if (const CLocalNode* node = it.GetNode()) {
            name = CAreaHelper::NodeText(node, false);
            m_pNameEdit->setText(name);
            m_pNameEdit->selectAll();
            m_pNameEdit->setFocus();
        }
    }
    setMainTitle(Text("IDCS_CHANGE_DEVICE_NAME_S").arg(name));
    return true;
}

void AMMRenameSensorDlg::slot_Enter()
{
    QString name = m_pNameEdit->text().trimmed();
    // Tested after trimming, so a name of blanks alone is refused as well and the page stays open.
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_NAME_EMPTY"));
        return;
    }
    CAppHelper::StringCutBytesByUTF8(name, NAME_BYTES);
    // Kept in a local because constData points into it; the buffer has to live until the lambda
    // has run.
    const QByteArray utf8 = name.toUtf8();
    // A sensor gone meanwhile appends nothing: the page goes back.
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        TESSEL_ModifySensorName(pack, m_dwSensorID, utf8.constData());
        return true;
    });
}

void AMMRenameSensorDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    FormRow(m_pNameLabel, m_pNameEdit, m_pNameHint).Place(kColumns, 55);
    m_pOKBtn->setGeometry(625, 135, 90, 32);
    m_pCancelBtn->setGeometry(495, 135, 90, 32);
}
