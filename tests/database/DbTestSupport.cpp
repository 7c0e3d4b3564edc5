/*
 * The fixture gives each test its own database copy in a fresh temporary directory and removes
 * both at the end. SQL from the tests goes to the external sqlite3 shell: Rows splits the output
 * of Shell into lines, One takes the first of them and Count reads it as a number, so these checks
 * need no connection of the code under test. The rest captures standard output and converts
 * between raw block bytes and comparable values.
 */
#include "DbTestSupport.h"

#include "Tessel.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

void DbTest::SetUp()
{
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/database_testXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_strDir = pattern;
    m_strDbPath = m_strDir + "/SystemDb.db3";
    const std::string copy = "cp '" QV_APP_DIR "/SystemDb.db3' '" + m_strDbPath + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    TESSEL_SetExePath(m_strDir.c_str());
    m_Connect.SetConnectionString(QString::fromStdString(m_strDbPath), QString(), QString());
}

void DbTest::TearDown()
{
    std::system(("rm -rf '" + m_strDir + "'").c_str());
}

std::string DbTest::Shell(const std::string& sql) const
{
    const std::string script = m_strDir + "/shell.sql";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before the shell reads it. Passing SQL through a file also spares quoting it for the command
    // line.
    std::ofstream(script) << sql << "\n";
    const std::string command =
        std::string(QV_SQLITE3_SHELL) + " -batch '" + m_strDbPath + "' < '" + script + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::vector<std::string> DbTest::Rows(const std::string& sql) const
{
    std::vector<std::string> rows;
    std::istringstream in(Shell(sql));
    std::string line;
    while (std::getline(in, line))
        rows.push_back(line);
    return rows;
}

std::string DbTest::One(const std::string& sql) const
{
    const std::vector<std::string> rows = Rows(sql);
    return rows.empty() ? std::string() : rows.front();
}

long DbTest::Count(const std::string& table) const
{
    // Without a leading number atol gives 0, so a missing table counts as 0 just like an empty
    // one.
    return std::atol(One("SELECT COUNT(*) FROM " + table + ";").c_str());
}

CLogCapture::CLogCapture() : m_bActive(true)
{
    // Text still buffered from before would otherwise end up in the capture.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
}

CLogCapture::~CLogCapture()
{
    Text();
}

const std::string& CLogCapture::Text()
{
    // A capture can be collected only once; later calls, including the one from the destructor,
    // return or keep the stored text.
    if (m_bActive) {
        std::fflush(stdout);
        m_strText = ::testing::internal::GetCapturedStdout();
        m_bActive = false;
    }
    return m_strText;
}

int CLogCapture::Occurrences(const std::string& needle)
{
    const std::string& text = Text();
    int count = 0;
    // The search resumes one byte after each hit, so overlapping matches count: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

void AddRawBlock(CConfigPack& pack, tuint32 itemId, tuint16 op, tuint16 num, tuint64 subLen,
                 const std::string& payload)
{
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head = Zeroed<CONFIGPACK_STRUCT::NCFG_ITEM_HEAD>();
    head.itemID = itemId;
    head.num = num;
    head.operatorType = op;
    head.subLen = subLen;
    head.len = payload.size();
    CConfigPack::_data_block_info block;
    block.dataLen = static_cast<tint32>(sizeof(head) + payload.size());
    block.pData = new char[block.dataLen];
    std::memcpy(block.pData, &head, sizeof(head));
    std::memcpy(block.pData + sizeof(head), payload.data(), payload.size());
    pack.AddBlockInfo(static_cast<int>(itemId), block);
}

std::ostream& operator<<(std::ostream& out, const BlockShape& s)
{
    return out << "{" << s.itemId << ", num " << s.num << ", op " << s.op << ", subLen " << s.subLen
               << ", dest " << s.destination << "}";
}

std::vector<BlockShape> Shapes(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    std::vector<BlockShape> shapes;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
        // Copying the head out avoids reading it through a char pointer that may not be aligned
        // for it.
        std::memcpy(&head, block.pData, sizeof(head));
        shapes.push_back({static_cast<tuint32>(head.itemID), head.num, head.operatorType,
                          head.subLen, head.destination});
    }
    return shapes;
}
