// The user dialogs on the real X display of the test run: each is drawn skinned (the dark
// body, the title, fields and buttons), neither blank nor in the plain toolkit's light faces.
// The pictures stay in the build folder (user_shots) for a look by eye.
#include "UserTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "user/FindPWDDlg.h"
#include "user/LockMonitorDlg.h"
#include "user/LoginDlg.h"
#include "user/RegisterAdminUserDlg.h"
#include "user/UserModifyPwdDlg.h"

#include <CSingleton.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace user_test
{
namespace
{

// Before the application object: this test needs the X server, not the offscreen platform.
const bool g_onX = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class UserDialogShotTest : public UserTest
{
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "needs the X server of the test run (xvfb-run)";
        StoreUsers({User(13, "guard", LEVEL_OPERATOR, "guardpw")});
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(13);
        std::list<QString> names = {QStringLiteral("admin"), QStringLiteral("guard")};
        CSingleton<CAppBasicConfig>::GetInstance()->SetHistoryLoginUser(names);
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_1"),
                     Text("IDCS_FAVORITE_FOOD"));
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_1"),
                     QString::fromStdString(FastHash("rice")));
    }
};

struct Census
{
    int colors = 0;
    double dark = 0;  // the skin's dark body
    double light = 0; // the plain toolkit's light faces and fields
};

Census Count(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colors;
    long dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            colors.insert(p);
            if (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 90)
                ++dark;
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200)
                ++light;
        }
    }
    const double n = double(image.width()) * image.height();
    return {colors.size(), dark / n, light / n};
}

TEST_F(UserDialogShotTest, EveryDialogIsSkinned)
{
    const QString folder = QStringLiteral(QV_TEST_BINARY_DIR "/user_shots");
    QDir().mkpath(folder);
    const struct
    {
        const char* name;
        std::function<QDialog*()> make;
    } dialogs[] = {
        {"login", [] { return new LoginDlg; }},
        {"register", [] { return new RegisterAdminUserDlg; }},
        {"find_password", [] { return new FindPWDDlg(QStringLiteral("root")); }},
        {"lock", [] { return new LockMonitorDlg; }},
        {"change_password", [] { return new UserModifyPwdDlg; }},
    };
    std::vector<std::pair<QString, QImage>> shots;
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dlg(d.make());
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get(), 30000));
        // Exposed is not yet drawn: the X server shows the picture when it has it.
        ASSERT_TRUE(waitFor([&dlg] { return shownOnScreen(dlg.get()); }));
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, dlg->x(), dlg->y(), dlg->width(), dlg->height())
                                .toImage();
        ASSERT_FALSE(shot.isNull());
        shots.emplace_back(QLatin1String(d.name), shot);
        if (auto* change = qobject_cast<UserModifyPwdDlg*>(dlg.get())) {
            change->ShowWaitWnd(Text("IDCS_UPDATING_PSW"));
            auto* wait = change->findChild<QWidget*>(QStringLiteral("waitBox"));
            ASSERT_NE(wait, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(wait, 30000));
            ASSERT_TRUE(waitFor([wait] { return shownOnScreen(wait); }));
            shots.emplace_back(QStringLiteral("change_password_wait"),
                               QGuiApplication::primaryScreen()
                                   ->grabWindow(0, dlg->x(), dlg->y(), dlg->width(), dlg->height())
                                   .toImage());
        }
    }
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.first.toStdString());
        shot.second.save(folder + QLatin1Char('/') + shot.first + QStringLiteral(".png"));
        const Census c = Count(shot.second);
        EXPECT_GT(c.colors, 40) << "blank or flat";
        EXPECT_GT(c.dark, 0.5) << "the skin's dark body";
        EXPECT_LT(c.light, 0.1) << "plain toolkit faces";
    }
}

} // namespace
} // namespace user_test
