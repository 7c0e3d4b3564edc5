/*
 * Chooses the search button's picture from its enabled state and from the mouse, and reports a
 * press through sig_SelChanged. The enter, press and release handlers ask isEnabled() first, so a
 * disabled button goes back to its normal picture and emits nothing.
 */
#include "SearchButton.h"

#include "skin/SkinPictures.h"
#include "widgets/UiText.h"

#include <QEvent>

namespace PLAYBACK {

SearchButton::SearchButton(QWidget* parent)
    : GButtonDown(SkinPicture::Playback_Search, UiText::Text("IDCS_RECORD_INFO_SEARCH"),
                  parent)
{
    setObjectName(QStringLiteral("recordSearchButton"));
}

void SearchButton::changeEvent(QEvent* event)
{
    GButtonDown::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The path is set before onImageNormal() runs, so that call already finds the picture of
        // the new state.
        setIconPath(isEnabled() ? SkinPicture::Playback_Search
                                : SkinPicture::Playback_Search_disable);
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
    // The signal goes out on the press; the release only changes the picture.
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
