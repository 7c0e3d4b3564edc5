// Shared helpers of the device configuration XML tests: fixture replies, re-parsing a printed
// document, and the Python checks that do not rely on the DOM library under test.
#pragma once

#include "CXmlParse.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

void PrintTo(const QString& text, std::ostream* os);

namespace dxt
{

using XML_DEVICE_INFO::CXmlParse;

// What the getters return for a missing node or attribute.
inline const QString kMarker = QString::fromLatin1(CXmlParse::NODE_NOT_EXIST);

// The `channel` element with that index, and its first child of a family name.
QDomElement Channel(const CXmlParse& doc, int channel);
QDomElement Family(const CXmlParse& doc, int channel, const char* family);

// Bytes of tests/devicexml/data/<name>.
QByteArray ReadFixture(const QString& name);
// A document holding the fixture reply; fails the test when it does not load.
std::unique_ptr<CXmlParse> LoadFixture(const QString& name);
// A reply whose root element holds the given elements, with the XML declaration.
QByteArray Reply(const QByteArray& body);
// A document holding that reply; fails the test when it does not load.
std::unique_ptr<CXmlParse> LoadBody(const QByteArray& body);
// A fresh document parsed from the UTF-8 of GetXml(), as the device receives it.
std::unique_ptr<CXmlParse> Reparse(const CXmlParse& doc);

typedef std::vector<std::pair<int, QString>> Options;
Options ToOptions(const XML_DEVICE_INFO::ID_VALUE_LIST& list);
// Options (n, "n") for n = first .. last.
Options Range(int first, int last);

// Runs a script of this folder with Python; returns its exit status (-1: did not run).
int RunPythonScript(const QString& script, const QStringList& args);
// The XML text and the golden file hold the same element tree (compared by Python).
::testing::AssertionResult SameTree(const QString& xml, const QString& goldenName);
// The same for many (XML text, golden file) pairs in one run of Python.
::testing::AssertionResult SameTrees(const std::vector<std::pair<QString, QString>>& pairs);

} // namespace dxt
