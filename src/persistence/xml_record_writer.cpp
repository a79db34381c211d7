#include "src/persistence/xml_record_writer.h"

#include <cstdio>

void XmlRecordWriter::BeginDocument(std::string_view root, std::string_view encoding) {
    out = "<?xml version=\"1.0\" encoding=\"";
    out += encoding;
    out += "\"?>";
    StartLine();
    out += '<';
    out += root;
    out += " xmlns:xsi=\"";
    out += xml_names::XSI_NAMESPACE;
    out += "\" xmlns:xsd=\"";
    out += xml_names::XSD_NAMESPACE;
    out += '"';
    tagPending = true;
    ++depth;
}

void XmlRecordWriter::EndDocument(std::string_view root) { Close(root); }

void XmlRecordWriter::StartLine() {
    if (!out.empty()) out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

void XmlRecordWriter::FinishPendingTag() {
    if (!tagPending) return;
    out += '>';
    tagPending = false;
}

void XmlRecordWriter::Open(std::string_view name) {
    FinishPendingTag();
    StartLine();
    out += '<';
    out += name;
    tagPending = true;
    ++depth;
}

void XmlRecordWriter::Close(std::string_view name) {
    --depth;
    if (tagPending) {
        out += " />";
        tagPending = false;
        return;
    }
    StartLine();
    out += "</";
    out += name;
    out += '>';
}

void XmlRecordWriter::Leaf(std::string_view name, std::string_view text) {
    if (text.empty()) {
        Open(name);
        Close(name);
        return;
    }
    FinishPendingTag();
    StartLine();
    out += '<';
    out += name;
    out += '>';
    AppendEscaped(text);
    out += "</";
    out += name;
    out += '>';
}

void XmlRecordWriter::NilLeaf(std::string_view name) {
    FinishPendingTag();
    StartLine();
    out += '<';
    out += name;
    out += " xsi:nil=\"true\" />";
}

void XmlRecordWriter::AppendEscaped(std::string_view text, bool inAttribute) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default:
                // Tab and line feed survive a read of element text as they are, but a reader
                // normalises white space inside attributes, so there they go out as references too;
                // anything else below a space would be lost or refused, so it always does.
                if (c == '"' && inAttribute) {
                    out += "&quot;";
                } else if (u < 0x20 && (inAttribute || (c != '\t' && c != '\n'))) {
                    char ref[8];
                    std::snprintf(ref, sizeof ref, "&#x%X;", u);
                    out += ref;
                } else {
                    out += c;
                }
        }
    }
}

void XmlRecordWriter::Attribute(const char* name, const std::string& value) {
    // Only an element whose start tag is still open can take one.
    if (!tagPending) return;
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(value, true);
    out += '"';
}
