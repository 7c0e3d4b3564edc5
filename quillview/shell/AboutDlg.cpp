/*
 * Builds four text lines once in the constructor and keeps them in m_lines, in the order name,
 * version, date, notice. resizeEvent stacks them by that index and lineText reads them by it, so
 * reordering the texts changes both.
 */
#include "AboutDlg.h"

#include "skin/SkinPictures.h"
#include "widgets/AdaptImage.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

#include <QDate>
#include <QLocale>
#include <QResizeEvent>

#ifndef QV_VERSION_TEXT
// Used when the build defines no version; a definition from the build must also be a string
// literal, because QStringLiteral needs one.
#define QV_VERSION_TEXT "Ver0.0.0.0"
#endif

AboutDlg::AboutDlg(QWidget* parent)
    : CustomDialog(parent)
{
    m_pIcon = new AdaptImage(SkinPicture::Halvane, this);
    const QString software = LANGUAGE_SRC_GetResourceString("IDCS_SOFTWARE_NAME");
    const QString texts[] = {
        QStringLiteral("%1: %2").arg(LANGUAGE_SRC_GetResourceString("IDCS_NAME"), software),
        LANGUAGE_SRC_GetResourceString("IDCS_VERSION_S").arg(versionText()),
        LANGUAGE_SRC_GetResourceString("IDCS_DATE") + buildDate(QStringLiteral(__DATE__)),
        LANGUAGE_SRC_GetResourceString("IDCS_ABOUT_NOTICE"),
    };
    for (const QString& text : texts) {
        auto* line = new QluLabel(text, this);
        line->setWordWrap(true);
        m_lines.append(line);
    }
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));

    resize(424, 256);
    connect(m_pOk, &QluPushButton::clicked, this, &AboutDlg::accept);
    setWindowTitle(QStringLiteral("%1 %2").arg(LANGUAGE_SRC_GetResourceString("IDCS_ABOUT"), software));
}

QString AboutDlg::versionText()
{
    return QStringLiteral(QV_VERSION_TEXT);
}

QString AboutDlg::buildDate(const QString& compileDate)
{
    // __DATE__ pads a one-digit day with a space, so "Mar  7 2024" is first reduced to "Mar 7
    // 2024"; the fixed English locale reads its month name whatever the user's language.
    const QDate date = QLocale(QStringLiteral("en_US"))
                           .toDate(compileDate.simplified(), QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString AboutDlg::lineText(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines.at(line)->text() : QString();
}

void AboutDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    m_pIcon->setGeometry(20, 105, 32, 32);
    // Line tops fall at 45, 85, 125 and 165; the width leaves 20 pixels free on the right.
    for (int i = 0; i < m_lines.size(); ++i)
        m_lines.at(i)->setGeometry(80, 45 + 40 * i, w - 100, 48);
    m_pOk->setGeometry(w - 120, h - 50, 90, 32);
}
