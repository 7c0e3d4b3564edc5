// Texts of device SDK error codes, of device types, and of the pages that ask before they act.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "device/CGetStringByNodeType.h"
#include "device/CErrorCodeString.h"

#include "DevSimProtocol.h"
#include "Pylon.h"

#include <Lexa.h>

#include <QRegularExpression>

using device_test::Text;

TEST(CErrorCodeString, EachCodeGivesTheTextOfItsStringId)
{
    widgetTestApp();
    const struct
    {
        unsigned int code;
        QString expected;
    } cases[] = {
        {0x20000002, Text("IDCS_UNKNOWN_ERROR") + "536870914"},
        {0x2000000B, Text("IDCS_NODE_NOT_EXIST")},
        {0x20000013, Text("IDCS_NETWORK_DISCONNECT")},
        {0x20000016, Text("IDCS_FAILED")},
        {0x20000017, Text("IDCS_NODE_NOT_ONLINE")},
        {0x2000001F, Text("IDCS_INVALID_PARAMETER")},
        {0x20000020, Text("IDCS_NOT_SUPPORTFUNC")},
        {0x20000021, Text("IDCS_DEVICE_BUSY")},
        {0x20000023, Text("IDCS_DEVICE_USER_NOTEXIST")},
        {0x20000024, Text("IDCS_DEVICE_PWD_ERROR")},
        {0x20000026, Text("IDCS_CONNECT_LIMIT")},
        {0x20000029, Text("IDCS_NO_PERMISSION")},
        {0x20000030, Text("IDCS_DEVICE_BUSY")},
        {0x20000033, Text("IDCS_OHTER_HASENTER")},
        {0x20000034, Text("IDCS_LOGIN_OVERTIME")},
        {0x2000003D, Text("IDCS_NOSUPPORT_DEV_VERSION")},
        {0x2000003F, Text("IDCS_NOT_SUPPORTFUNC")},
        {0x20000040, Text("IDCS_DEVICE_TYPE_ERR")},
        // Codes without a text of their own: the general text and the code in decimal.
        {0, Text("IDCS_UNKNOWN_ERROR_CODE") + "0"},
        {0x20000022, Text("IDCS_UNKNOWN_ERROR_CODE") + "536870946"},
        {0xFFFFFFFF, Text("IDCS_UNKNOWN_ERROR_CODE") + "4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_FALSE(c.expected.isEmpty());
        EXPECT_EQ(c.expected, CErrorCodeString::GetErrorCodeString(c.code));
    }
}

TEST(CErrorCodeString, EveryCodeTheDeviceSdkLeavesHasATextOfItsOwn)
{
    widgetTestApp();
    // The SDK's own codes, and the refusals the simulated devices answer with as devices do.
    const unsigned int codes[] = {
        PYLON_ERR_NODE_NOT_FOUND, PYLON_ERR_NETWORK, PYLON_ERR_NO_CONNECTION,
        PYLON_ERR_LOGIN_TIMEOUT, PYLON_ERR_TYPE_MISMATCH, devsim::ERR_WRONG_PASSWORD,
        devsim::ERR_UNKNOWN_USER, devsim::ERR_UNSUPPORTED, devsim::ERR_BAD_REQUEST, devsim::ERR_BUSY,
    };
    const QString unknown = Text("IDCS_UNKNOWN_ERROR_CODE");
    for (unsigned int code : codes) {
        SCOPED_TRACE(code);
        const QString text = CErrorCodeString::GetErrorCodeString(code);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.startsWith(unknown));
    }
    EXPECT_EQ(Text("IDCS_DEVICE_PWD_ERROR"), CErrorCodeString::GetErrorCodeString(devsim::ERR_WRONG_PASSWORD));
}

TEST(CGetStringByNodeType, KnownDeviceTypesHaveTextsInTheLanguageOfTheFirstCall)
{
    widgetTestApp();
    const struct
    {
        int type;
        const char* id; // null: no text
    } cases[] = {
        {258, "IDCS_QLU_DVR"},  {259, "IDCS_QLU_IPC"}, {265, "IDCS_QLU_CORVALE"},
        {261, "IDCS_OTHER_DEVICE_TYPE"}, {262, "IDCS_OTHER_DEVICE_TYPE2"},
        {260, nullptr}, {263, nullptr}, {264, nullptr}, {0x81, nullptr}, {0, nullptr}, {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString text = CGetStringByNodeType::GetStringByNodeType(c.type);
        if (c.id) {
            EXPECT_FALSE(text.isEmpty());
            EXPECT_EQ(Text(c.id), text);
        } else {
            EXPECT_TRUE(text.isEmpty());
        }
    }
    // The texts were taken once: another language afterwards does not change them.
    const QString english = CGetStringByNodeType::GetStringByNodeType(258);
    LANGUAGE_SRC_Initial(QV_APP_DIR, 2052);
    const bool chineseDiffers = Text("IDCS_QLU_DVR") != english;
    const QString later = CGetStringByNodeType::GetStringByNodeType(258);
    LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);
    EXPECT_TRUE(chineseDiffers);
    EXPECT_EQ(english, later);
}

// Fixed: the pages that ask before deleting users, clearing their permissions or deleting
// devices said the deed was done ("The users and their permissions are deleted. Click OK to go
// on.") while Cancel still kept everything. Each text of a page or box that asks says what OK
// (or Yes) will do, and none reads as if it were done.
TEST(ConfirmationTexts, SayWhatOkWillDoAndNeverThatItIsDone)
{
    widgetTestApp();
    const struct
    {
        const char* id;
        const char* says; // what the English text holds: the deed OK does, or the question
    } cases[] = {
        {"IDCS_DELETE_USER_ILLUSTRATE", "OK to delete"},
        {"IDCS_SURE_CLEAR_ACCOUNT_PREMISSION_ILLUSTRATE", "OK to remove"},
        {"IDCS_SURE_RESTORE_ACCOUNT_PERMISSION_ILLUSTRATE", "OK to set"},
        {"IDCS_RESET_ACCOUNT_PSW_ILLUSTRATE", "OK to set"},
        {"IDCS_DELETE_ENCODE_DEVICE_ILLUSTRATE", "OK to remove"},
        {"IDCS_DELETE_AREA_ILLUSTRATE", "OK to delete"},
        {"IDCS_REMOVE_MONITOR_POINT_ILLUSTRATE", "OK to take"},
        {"IDCS_DELETE_MP_GROUP_ILLUSTRATE", "OK to delete"},
        {"IDCS_DELETE_SCHEME_ILLUSTRATE", "OK to delete"},
        {"IDCS_SURE_DELETE_SCHEDULE_ILLUSTRATE", "OK to delete"},
        {"IDCS_DEVC_SURE_TO_DELETE", "?"},
        {"IDCS_SURE_TO_REMOVE_PERMISSION", "?"},
        {"IDCS_PROMPT_IMPORT_DATA_RESTART_SYSTEM", "?"},
        {"IDCS_DEVC_PROMPT_CHANG_VIDEO_FORMAT", "?"},
        {"IDCS_DEVC_PROMPT_SAVE_DEVICE_NET_CONFIG", "?"},
    };
    const QRegularExpression done(
        QStringLiteral("\\b(is|are|was|were|has been|have been) (deleted|removed|cleared|reset|set to|replaced)\\b"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString text = Text(c.id);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(done)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("OK to go on"))) << "says nothing of what OK does";
    }
}
