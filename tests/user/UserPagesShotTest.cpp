// The account pages on the real X display: the user management page with a selected user and
// the rights editor, each drawn skinned (dark body, titles, lists), neither blank nor in the
// plain toolkit's light faces. The pictures stay in the build folder (user_shots).
#include "UserPageTestSupport.h"

#include "user/UserManagerBodyDlg.h"
#include "user/UserRightChangeDlg.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

namespace user_test
{
namespace
{

const bool g_onX = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class UserPagesShotTest : public UserPageTest
{
};

TEST_F(UserPagesShotTest, ManagementPageAndRightsEditorAreSkinned)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    BuildNodeTree();
    StoreRights(GUARD_ID, {{m_dwArea, 0x1F}, {m_dwDevice, 0xC0}, {GUARD_ID, 0x41}});
    const QString folder = QStringLiteral(QV_TEST_BINARY_DIR "/user_shots");
    QDir().mkpath(folder);

    UserManagerBodyDlg list;
    list.resize(1280, 720);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, 30000));
    auto* users = list.findChild<QTreeWidget*>(QStringLiteral("userList"));
    for (int i = 0; i < users->topLevelItemCount(); ++i)
        if (users->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == GUARD_ID)
            users->setCurrentItem(users->topLevelItem(i));
    UserRightChangeDlg rights;
    rights.resize(1280, 720);
    rights.show();
    rights.SetExeParam(GUARD_ID, _tagFunc_Page_Jump_Param());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rights, 30000));
    QTest::qWait(100);

    for (QWidget* page : std::initializer_list<QWidget*>{&list, &rights}) {
        const QString name = QString::fromLatin1(page->metaObject()->className());
        SCOPED_TRACE(name.toStdString());
        const QImage whole = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        whole.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        // The task panel at the left fifth of the list page is the framework's, styled by the
        // program's style sheet; the page's own part is counted.
        const int left = page == &list ? int(0.2 * whole.width()) : 0;
        const QImage shot = whole.copy(left, 0, whole.width() - left, whole.height());
        QSet<QRgb> colors;
        long dark = 0, light = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                colors.insert(p);
                dark += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 90;
                light += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
            }
        const double n = double(shot.width()) * shot.height();
        EXPECT_GT(colors.size(), 40) << "blank or flat";
        EXPECT_GT(dark / n, 0.5) << "the skin's dark body";
        EXPECT_LT(light / n, 0.1) << "plain toolkit faces";
    }
}

} // namespace
} // namespace user_test
