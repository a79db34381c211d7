// The document writer and reader on a small record that uses every field kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/persistence/level_object.h"
#include "src/persistence/xml_record_reader.h"
#include "src/persistence/xml_record_writer.h"

namespace {

enum class Shade { Dark, Light };

struct Inner {
    static constexpr const char* XML_NAME = "Inner";
    std::string StoreName;
    bool operator==(const Inner&) const = default;
    template <class Self, class V>
    static void VisitFields(Self& self, V& v) {
        v.Field("StoreName", self.StoreName);
    }
};

struct Sample {
    static constexpr const char* XML_NAME = "Sample";
    int Count = 7;
    bool Flag = true;
    long long Big = 0;
    std::string Name = "start";
    std::optional<std::string> Note;
    Shade Tone = Shade::Dark;
    std::optional<Inner> Store;
    std::optional<std::vector<std::string>> Words;
    bool operator==(const Sample&) const = default;
    template <class Self, class V>
    static void VisitFields(Self& self, V& v) {
        v.Field("Count", self.Count);
        v.Field("Flag", self.Flag);
        v.Field("Big", self.Big);
        v.Field("Name", self.Name);
        v.Field("Note", self.Note);
        v.Field("Tone", self.Tone);
        v.Field("Store", self.Store);
        v.Field("Words", self.Words);
    }
};

const std::string HEAD =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<Sample xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

}  // namespace

template <>
struct XmlEnumNames<Shade> {
    static constexpr const char* TYPE_NAME = "Shade";
    static constexpr std::array<const char*, 2> names = {"Dark", "Light"};
};

TEST(XmlRecordWriter, WritesEveryFieldKindAsTheSerializerDoes) {
    Sample s;
    s.Count = -3;
    s.Big = 9000000000LL;
    s.Name = "";
    s.Note = "a < b & c > d";
    s.Tone = Shade::Light;
    s.Store = Inner{"shop"};
    s.Words = std::vector<std::string>{"one", "", "three"};
    const std::string expected = HEAD +
                                 "  <Count>-3</Count>\n"
                                 "  <Flag>true</Flag>\n"
                                 "  <Big>9000000000</Big>\n"
                                 "  <Name />\n"
                                 "  <Note>a &lt; b &amp; c &gt; d</Note>\n"
                                 "  <Tone>Light</Tone>\n"
                                 "  <Store>\n"
                                 "    <StoreName>shop</StoreName>\n"
                                 "  </Store>\n"
                                 "  <Words>\n"
                                 "    <string>one</string>\n"
                                 "    <string xsi:nil=\"true\" />\n"
                                 "    <string>three</string>\n"
                                 "  </Words>\n"
                                 "</Sample>";
    EXPECT_EQ(XmlRecordWriter::Document(s), expected);
}

TEST(XmlRecordWriter, LeavesNullFieldsOutAndClosesAnEmptyListAtOnce) {
    Sample s;
    s.Words = std::vector<std::string>{};
    const std::string expected = HEAD +
                                 "  <Count>7</Count>\n"
                                 "  <Flag>true</Flag>\n"
                                 "  <Big>0</Big>\n"
                                 "  <Name>start</Name>\n"
                                 "  <Tone>Dark</Tone>\n"
                                 "  <Words />\n"
                                 "</Sample>";
    EXPECT_EQ(XmlRecordWriter::Document(s), expected);
}

TEST(XmlRecordWriter, ABareListIsAnArrayOfItsItems) {
    std::vector<Inner> list{{"a"}, {"b"}};
    EXPECT_EQ(XmlRecordWriter::Document(list),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<ArrayOfInner xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <Inner>\n    <StoreName>a</StoreName>\n  </Inner>\n"
              "  <Inner>\n    <StoreName>b</StoreName>\n  </Inner>\n"
              "</ArrayOfInner>");
    EXPECT_EQ(XmlRecordReader::ListDocument<Inner>(XmlRecordWriter::Document(list)), list);
}

TEST(XmlRecordReader, ReadsBackWhatItWroteIncludingControlCharacters) {
    Sample s;
    s.Name = "tab\there\nline\rret\x01";
    s.Note = "";
    s.Store = Inner{""};
    s.Words = std::vector<std::string>{"x"};
    EXPECT_EQ(XmlRecordReader::Document<Sample>(XmlRecordWriter::Document(s)), s);
}

TEST(XmlRecordReader, AcceptsAnyLayoutSkipsUnknownElementsAndKeepsMissingFields) {
    const std::string text =
        "<Sample><Unknown><Count>99</Count></Unknown><!-- note -->"
        "<Count>\n  12 \n</Count><Extra/><Words><int>5</int><string>a</string><string/>"
        "<string xsi:nil='1' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'/></Words>"
        "<Note><![CDATA[x<y]]></Note></Sample>";
    const std::optional<Sample> read = XmlRecordReader::Document<Sample>(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Count, 12);
    EXPECT_TRUE(read->Flag);  // missing: the constructor's value
    EXPECT_EQ(read->Name, "start");
    EXPECT_EQ(read->Note, "x<y");
    EXPECT_FALSE(read->Store);
    EXPECT_EQ(read->Words, (std::vector<std::string>{"a", "", ""}));
}

TEST(XmlRecordReader, ANilRootIsANullRecord) {
    EXPECT_FALSE(XmlRecordReader::Document<Sample>(
        "<Sample xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:nil='true' />"));
}

TEST(XmlRecordReader, RefusesWhatTheSerializerRefuses) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "not an XML document"},
        {"<Sample><Count>1</Count>", "not an XML document"},
        {"<Other><Count>1</Count></Other>", "<Other>, expected <Sample>"},
        {"<x:Sample xmlns:x='urn:x'/>", "expected <Sample>"},
        {"<Sample><Flag>True</Flag></Sample>", "not a valid boolean"},
        {"<Sample><Count>1.5</Count></Sample>", "not a valid integer"},
        {"<Sample><Count>2147483648</Count></Sample>", "not a valid integer"},
        {"<Sample><Count>+-1</Count></Sample>", "not a valid integer"},
        {"<Sample><Count></Count></Sample>", "not a valid integer"},
        {"<Sample><Tone>Grey</Tone></Sample>", "not a value of Tone"},
    };
    for (const Case& c : cases) {
        try {
            XmlRecordReader::Document<Sample>(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const XmlDocumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.text << " -> " << error.what();
        }
    }
}

TEST(XmlRecordReader, IntegersAcceptWhatTheSerializerAccepts) {
    EXPECT_EQ(XmlRecordReader::Document<Sample>("<Sample><Count> +8 </Count></Sample>")->Count, 8);
    EXPECT_EQ(XmlRecordReader::Document<Sample>("<Sample><Count>-2147483648</Count></Sample>")->Count, INT_MIN);
    EXPECT_FALSE(XmlRecordReader::Document<Sample>("<Sample><Flag> 0 </Flag></Sample>")->Flag);
}

TEST(XmlRecordReader, AReadLevelWithoutStagesKeepsItsListNull) {
    const std::optional<LevelObject> level =
        XmlRecordReader::Document<LevelObject>("<LevelObject><IsUnlocked>true</IsUnlocked></LevelObject>");
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->StageList);
    EXPECT_TRUE(level->IsUnlocked);
}
