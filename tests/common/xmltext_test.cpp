/*
 * Checks XML escaping, unescaping and the conversion of XML into a nested parameter string.
 * Escaped text is also read back by the external tool xmllint, so that escape and unescape cannot
 * merely agree with each other on a wrong form. The remaining tests are tables of exact results,
 * many for malformed input, and one very long input.
 */
#include "common/xmltext.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

// What a standard XML parser reads out of a document.
QString xmllintXPath(const QString& file, const QString& path)
{
    QProcess xmllint;
    xmllint.start("xmllint", {"--xpath", path, file});
    // A failure is returned as text, so the caller's comparison fails and shows the parser's own
    // message.
    if (!xmllint.waitForFinished(30000) || xmllint.exitCode() != 0)
        return "<xmllint failed: " + QString::fromUtf8(xmllint.readAllStandardError()) + ">";
    QString out = QString::fromUtf8(xmllint.readAllStandardOutput());
    // xmllint ends its output with a line break; just one is cut, so a break belonging to the text
    // would stay.
    if (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

} // namespace

TEST(XmlText, EscapedTextReadsBackThroughAnXmlParser)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("xmllint").isEmpty()) << "scripts/deps.sh";
    // The text "&amp; as written" already looks escaped. Its ampersand must be escaped again, or
    // it would read back as a bare one.
    const QString texts[] = {
        "Tom & \"Jerry\" <b>x</b>", "it's", "zażółć > gęślą", "&amp; as written", ";|=()", "",
    };
    const Sandbox sandbox;
    for (const QString& text : texts) {
        EXPECT_EQ(XmlUnescape(XmlEscape(text)), text);
        const QString escaped = XmlEscape(text);
        // The same escaped text is used in a quoted attribute and as element content, since quotes
        // matter only in the former.
        const QString file =
            sandbox.writeFile("t.xml", ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"" +
                                        escaped + "\">" + escaped + "</r>\n")
                                           .toUtf8());
        EXPECT_EQ(xmllintXPath(file, "string(/r/@a)"), text) << "attribute: " << escaped.toStdString();
        EXPECT_EQ(xmllintXPath(file, "string(/r)"), text) << "element text: " << escaped.toStdString();
    }
    // The apostrophe may stay as it is because the attribute values here stand in double quotes.
    EXPECT_EQ(XmlEscape("it's"), "it's");
}

TEST(XmlText, Unescape)
{
    // Decoding is a single pass: &amp;lt; gives &lt; and not <. A known name is matched by its
    // beginning and the rest up to the semicolon is dropped, so &ltx;y gives <y. Zero, a lone
    // surrogate such as D800 and numbers beyond Unicode are left as text.
    const std::pair<const char*, const char*> cases[] = {
        {"&lt;a&gt; &amp; &quot;", "<a> & \""},
        {"a&nbsp;b", "a b"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#x1F600;", "\U0001F600"},
        {"&amp;lt;", "&lt;"},
        {"&ltx;y", "<y"},
        // what is no known reference stays as it stands
        {"&#xZZ;", "&#xZZ;"},
        {"&#12a;", "&#12a;"},
        {"&#;", "&#;"},
        {"&#0;", "&#0;"},
        {"&#99999999999;", "&#99999999999;"},
        {"&#xD800;", "&#xD800;"},
        {"&#65", "&#65"},
        {"&lt", "&lt"},
        {"&foo; a & b &", "&foo; a & b &"},
        {"&apos;", "&apos;"},
    };
    for (const auto& [text, result] : cases)
        EXPECT_EQ(XmlUnescape(text), QString::fromUtf8(result)) << text;
}

TEST(XmlText, XmlToParamStr)
{
    // Semicolons and bars in text become commas, since a semicolon separates siblings in the
    // result; this happens after decoding, so &#59; turns into a comma too. Elements end at the
    // first closing tag of their name: in <a><a>v</a></a> the outer a takes <a>v, and the leftover
    // closing tag becomes an element called /a.
    const std::pair<const char*, const char*> cases[] = {
        {"<a x=\"1\"><b>v;w</b><c/></a>", "a(x=\"1\")=(b=v,w;c=)"},
        {"<gml:a xmlns:gml=\"http://g\" id=\"7\">t|u</gml:a>", "gml:a(id=\"7\")=t,u"},
        {"<a id=\"7\" xmlns:x=\"u\"/>", "a(id=\"7\")="},
        {"<a>1 &lt; 2&#59;</a>", "a=1 < 2,"},
        {"<a>\r\n  <b>1</b>\r\n\t<c>two words</c>\r\n</a>\r\n", "a=(b=1;c=two words)"},
        {"<a><b><c>1</c></b><d>2</d></a><e>3</e>", "a=(b=(c=1);d=2);e=3"},
        {"<a>text", "a=text"},
        {"<a></a>", "a="},
        {"<a><a><a>v", "a=(a=(a=v))"},
        {"<a><a>v</a></a>", "a=(a=v);/a="},
        {"<a><b>1</a></b>", "a=(b=1);/b="}, // a closing tag past the parent's end is not the child's
        {"<a><b></b1></b>", "a=(b=(/b1=))"},
        {"", ""},
    };
    for (const auto& [xml, result] : cases)
        EXPECT_EQ(XmlToParamStr(xml), result) << xml;
}

TEST(XmlText, LongSiblingListsDoNotExhaustTheStack)
{
    // One recursive call per sibling would need 200000 nested frames; siblings have to be handled
    // in a loop.
    const int count = 200000;
    QString xml = "<r>";
    QString expected = "r=(";
    for (int i = 0; i < count; ++i) {
        xml += "<i>1</i>";
        expected += i ? ";i=1" : "i=1";
    }
    xml += "</r>";
    expected += ")";
    EXPECT_EQ(XmlToParamStr(xml), expected);
}
