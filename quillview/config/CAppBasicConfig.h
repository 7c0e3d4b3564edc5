// The client's basic settings in the ini file named after the application ("Quillview.ini"
// beside the executable) and two values kept only in memory: the logged-in user's id and the
// client's own node type.
//
// The file is Qt's ini format in UTF-8, opened anew for every read and write, so each call sees
// what the file holds at that moment. Missing keys give their defaults, which are never
// written back. Every write leaves the file readable by its owner only.
//
// The password-protection answers are kept only as salted slow hashes (the stored password
// form of libTessel); the questions stay readable. An answer is checked with
// MatchPWDProtected, exactly as typed: case, spaces and all.
//
// Threads: the ini file is read and written on the GUI thread only. The node type is written
// once, before the workers that read it start; the user id may be read on any thread.
#pragma once

#include "CTypeCheck.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <list>
#include <utility>

class CAppBasicConfig
{
public:
    // One login-name record of the history: 128 bytes of UTF-8 name, NUL-padded, the in-use
    // byte, three zero bytes.
    static constexpr int LOGIN_NAME_FIELD = 128;
    static constexpr int LOGIN_NAME_RECORD = 132;
    static constexpr int LOGIN_NAME_MAX_BYTES = LOGIN_NAME_FIELD - 1;
    static constexpr int DEFAULT_P2P_PORT = 8989;
    static constexpr unsigned short DEFAULT_AUTO_REPORT_PORT = 2009;
    static const char* const DEFAULT_P2P_ADDR;
    static const char* const DEFAULT_RESET_PASSWORD;
    static constexpr int RESET_PASSWORD_MAX_CHARS = 16;

    CAppBasicConfig();
    CAppBasicConfig(const CAppBasicConfig&) = delete;
    CAppBasicConfig& operator=(const CAppBasicConfig&) = delete;

    // Appends the stored login names, oldest first, to names.
    void GetHistroyLoginUser(std::list<QString>& names);
    // Stores the last ten names of the list (oldest first) as the history; each name is cut
    // to at most 127 UTF-8 bytes on a character boundary.
    void SetHistoryLoginUser(std::list<QString>& names);

    // Stores the question and a salted hash of the answer (an empty answer is stored empty).
    // False, and nothing written, when no hash could be made or the file not written.
    bool SetPWDProtectedGroup1(QString question, QString answer);
    bool SetPWDProtectedGroup2(QString question, QString answer);
    // The question and the stored form of the answer (never the answer itself); empty texts
    // when absent. True when an answer is stored.
    bool GetPWDProtectedGroup1(QString& question, QString& answer);
    bool GetPWDProtectedGroup2(QString& question, QString& answer);
    // Whether password protection is registered: the first pair complete, or the second pair
    // complete with a question other than the first.
    bool HasPWDProtection();
    // Which pair the typed answer to the question matches, the first pair tried first: 1 or
    // 2, 0 for none. Each pair whose question is the given text costs one slow hash check.
    int MatchPWDProtected(const QString& question, const QString& answer);

    // The wait after wrong passwords of one kind ("LOGIN", "RECOVERY", "UNLOCK"), kept so that
    // a restart does not start it again: the count of wrong attempts in a row and the wall-clock
    // time (ms since 1970) before which no attempt is checked. A count of 0 removes the entry.
    // The getter gives 0 for a value that is not kept or not a number.
    bool SetPasswordWait(const QString& kind, int failures, qint64 notBeforeMs);
    void GetPasswordWait(const QString& kind, int& failures, qint64& notBeforeMs);

    // Whether the add-device page offers a device kind: the key's decimal value (0 when not a
    // number, 1 when absent) with its low 8 bits not 0.
    bool IsEnableAddIPC();
    bool IsEnableAddDVR3();
    bool IsEnableAddTarn();
    bool IsEnableAddP2P();
    // The P2P server's address: at most size - 1 bytes of UTF-8 and a terminator; true.
    bool GetP2PAddr(char* buf, int size);
    // The P2P server's port; 0 when the stored text is not a number.
    int GetP2PPort();
    // The port the automatic-report listener takes ("AutoReport/Port"); 2009 when absent or not
    // a port number.
    unsigned short GetAutoReportPort();
    // The password a user's password is reset to (the user reset page): "PasswordReset/Password",
    // 1 to 16 characters; DEFAULT_RESET_PASSWORD when the key is absent or holds no such text.
    // Written into buf, zeroed first: at most size - 1 bytes of UTF-8 and a terminator; a
    // configured text that does not fit gives the default as well. The text is never logged.
    void GetResetPassword(char* buf, int size);

    // Limits of device connections in ms ("DeviceConnection" keys ConnectLimitMs, KeepAliveMs,
    // SilenceLimitMs): how long a connect may take, and after how much silence a device is
    // asked whether it lives and counted as lost. 0 (absent, or not a number) leaves the device
    // SDK's default; other values are kept within 500 ms and one hour.
    void GetDeviceConnectionLimits(unsigned int& connectMs, unsigned int& keepAliveMs,
                                   unsigned int& silenceMs);
    // Always 0: the add-device page never offers these device kinds.
    int GetHKMaxChannel() const { return 0; }
    int GetDahuaMaxChannel() const { return 0; }

    // Atomic: the log controller reads it on the transport's threads.
    unsigned int GetCurrLoginUserID() const { return m_dwCurrLoginUserID.load(); }
    void SetCurrLoginUserID(unsigned int userId) { m_dwCurrLoginUserID.store(userId); }
    // Returns the previous type.
    CTypeCheck::_ulmo_node_type_def_ SetCurrAppNodeType(CTypeCheck::_ulmo_node_type_def_ type);
    CTypeCheck::_ulmo_node_type_def_ GetCurrAppNodeType() const { return m_CurrAppNodeType; }

    const QString& GetIniPath() const { return m_strIniPath; }

private:
    bool SetPWDProtectedGroup(int group, const QString& question, const QString& answer);
    bool GetPWDProtectedGroup(int group, QString& question, QString& answer);
    bool IsEnableAddType(const char* key);
    // Writes the key and leaves the file readable by its owner only; true when written.
    bool WriteValues(const std::list<std::pair<QString, QVariant>>& values);

    int m_nHistoryCapacity;
    QString m_strIniPath;
    // Read by the alarm timer thread while a login may change it.
    std::atomic<unsigned int> m_dwCurrLoginUserID;
    CTypeCheck::_ulmo_node_type_def_ m_CurrAppNodeType;
};
