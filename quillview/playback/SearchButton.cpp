#include "SearchButton.h"

#include "widgets/UiText.h"

#include <QEvent>

namespace PLAYBACK {

SearchButton::SearchButton(QWidget* parent)
    : GButtonDown(QStringLiteral(":/skin/Playback_Search.png"), UiText::Text("IDCS_RECORD_INFO_SEARCH"),
                  parent)
{
    setObjectName(QStringLiteral("recordSearchButton"));
}

void SearchButton::changeEvent(QEvent* event)
{
    GButtonDown::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        setIconPath(isEnabled() ? QStringLiteral(":/skin/Playback_Search.png")
                                : QStringLiteral(":/skin/Playback_Search_disable.png"));
        onImageNormal();
    }
}

void SearchButton::enterEvent(QEvent*)
{
    if (isEnabled())
        onImageHover();
    else
        onImageNormal();
}

void SearchButton::leaveEvent(QEvent*) { onImageNormal(); }

void SearchButton::mousePressEvent(QMouseEvent*)
{
    if (!isEnabled()) {
        onImageNormal();
        return;
    }
    onImageSelect();
    emit sig_SelChanged(this);
}

void SearchButton::mouseReleaseEvent(QMouseEvent*)
{
    if (isEnabled())
        onImageHover();
    else
        onImageNormal();
}

} // namespace PLAYBACK
