// URL parsing and building, MIME types, URI escaping, base64 and binary values.

#include "runtime_library.h"
#include "test_strings.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace standin_test;

using standin_test::ReleaseRef;

struct TParsed {
  bool ok = false;
  std::wstring spec, scheme, username, password, host, port, origin, path, query;
};

TParsed Parse(const std::wstring& url) {
  cef_urlparts_t parts = {};
  cef_string_t in = In(url);
  TParsed out;
  out.ok = CEF(cef_parse_url)(&in, &parts) == 1;
  out.spec = Take(parts.spec);
  out.scheme = Take(parts.scheme);
  out.username = Take(parts.username);
  out.password = Take(parts.password);
  out.host = Take(parts.host);
  out.port = Take(parts.port);
  out.origin = Take(parts.origin);
  out.path = Take(parts.path);
  out.query = Take(parts.query);
  return out;
}

TEST(RuntimeUrl, ParsesEveryPartOfAStandardUrl) {
  TParsed p = Parse(L"HTTP://User:Secret@Example.COM:8080/a/./b/../c?x=1&y=2#top");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.spec, L"http://User:Secret@example.com:8080/a/c?x=1&y=2#top");
  EXPECT_EQ(p.scheme, L"http");
  EXPECT_EQ(p.username, L"User");
  EXPECT_EQ(p.password, L"Secret");
  EXPECT_EQ(p.host, L"example.com");
  EXPECT_EQ(p.port, L"8080");
  EXPECT_EQ(p.origin, L"http://example.com:8080/");
  EXPECT_EQ(p.path, L"/a/c");
  EXPECT_EQ(p.query, L"x=1&y=2");
}

TEST(RuntimeUrl, DropsDefaultPortsAndGivesAnEmptyPathASlash) {
  TParsed p = Parse(L"https://example.com:443");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.spec, L"https://example.com/");
  EXPECT_EQ(p.port, L"");
  EXPECT_EQ(p.path, L"/");
}

TEST(RuntimeUrl, EscapesBlanksAndNonAsciiInThePathAsUtf8) {
  TParsed p = Parse(L"file:///C:/My Files/caf\x00E9.html");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.host, L"");
  EXPECT_EQ(p.path, L"/C:/My%20Files/caf%C3%A9.html");
  EXPECT_EQ(p.spec, L"file:///C:/My%20Files/caf%C3%A9.html");
}

TEST(RuntimeUrl, NonStandardSchemeKeepsTheRestAsItsPath) {
  TParsed p = Parse(L"about:blank");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.scheme, L"about");
  EXPECT_EQ(p.path, L"blank");
  EXPECT_EQ(p.host, L"");
  EXPECT_EQ(p.origin, L"");
  EXPECT_EQ(p.spec, L"about:blank");
}

TEST(RuntimeUrl, RejectsTextsThatAreNotAbsoluteUrls) {
  EXPECT_FALSE(Parse(L"").ok);
  EXPECT_FALSE(Parse(L"no scheme here").ok);
  EXPECT_FALSE(Parse(L"1http://x/").ok);
  EXPECT_FALSE(Parse(L"http://").ok);
  EXPECT_FALSE(Parse(L"http://bad host/").ok);
  EXPECT_FALSE(Parse(L"http://host:99999/").ok);
  TParsed failed = Parse(L"http://");
  EXPECT_EQ(failed.spec, L"");  // nothing written on failure
}

TEST(RuntimeUrl, CreatesAUrlFromItsParts) {
  cef_urlparts_t parts = {};
  std::wstring scheme = L"https", host = L"Example.com", path = L"dir/page", query = L"q=1";
  parts.scheme = In(scheme);
  parts.host = In(host);
  parts.path = In(path);
  parts.query = In(query);
  cef_string_t url = {};
  ASSERT_EQ(CEF(cef_create_url)(&parts, &url), 1);
  EXPECT_EQ(Take(url), L"https://example.com/dir/page?q=1");
}

TEST(RuntimeUrl, CreateUsesTheSpecWhenGivenAndFailsWithoutSchemeOrHost) {
  cef_urlparts_t parts = {};
  std::wstring spec = L"HTTP://A.b/x/../y";
  parts.spec = In(spec);
  cef_string_t url = {};
  ASSERT_EQ(CEF(cef_create_url)(&parts, &url), 1);
  EXPECT_EQ(Take(url), L"http://a.b/y");
  cef_urlparts_t empty = {};
  EXPECT_EQ(CEF(cef_create_url)(&empty, &url), 0);
  EXPECT_EQ(url.str, nullptr);
}

TEST(RuntimeMime, KnowsCommonExtensionsWithoutRegardToCase) {
  cef_string_t html = In(L"html"), png = In(L"PNG"), css = In(L"css");
  EXPECT_EQ(TakeUserFree(CEF(cef_get_mime_type)(&html)), L"text/html");
  EXPECT_EQ(TakeUserFree(CEF(cef_get_mime_type)(&png)), L"image/png");
  EXPECT_EQ(TakeUserFree(CEF(cef_get_mime_type)(&css)), L"text/css");
}

TEST(RuntimeMime, UnknownOrDottedExtensionGivesNoString) {
  cef_string_t unknown = In(L"nosuchext"), dotted = In(L".html"), empty = In(L"");
  EXPECT_EQ(CEF(cef_get_mime_type)(&unknown), nullptr);
  EXPECT_EQ(CEF(cef_get_mime_type)(&dotted), nullptr);
  EXPECT_EQ(CEF(cef_get_mime_type)(&empty), nullptr);
}

TEST(RuntimeMime, ListsTheExtensionsOfAType) {
  cef_string_list_t list = CEF(cef_string_list_alloc)();
  cef_string_t jpeg = In(L"image/jpeg");
  CEF(cef_get_extensions_for_mime_type)(&jpeg, list);
  ASSERT_GE(CEF(cef_string_list_size)(list), 2);
  cef_string_t first = {};
  CEF(cef_string_list_value)(list, 0, &first);
  EXPECT_EQ(Take(first), L"jpg");
  CEF(cef_string_list_free)(list);
}

TEST(RuntimeUri, EncodesUtf8BytesAndBlanksEitherWay) {
  cef_string_t text = In(L"a b&c/\x00E9~");
  EXPECT_EQ(TakeUserFree(CEF(cef_uriencode)(&text, 0)), L"a%20b%26c%2F%C3%A9~");
  EXPECT_EQ(TakeUserFree(CEF(cef_uriencode)(&text, 1)), L"a+b%26c%2F%C3%A9~");
}

TEST(RuntimeUri, DecodesAccordingToTheRules) {
  cef_string_t text = In(L"a%20b%2Fc+d%C3%A9");
  auto decode = [&](int to_utf8, int rule) {
    return TakeUserFree(CEF(cef_uridecode)(&text, to_utf8, static_cast<cef_uri_unescape_rule_t>(rule)));
  };
  EXPECT_EQ(decode(1, UU_NONE), L"a%20b%2Fc+d%C3%A9");
  EXPECT_EQ(decode(1, UU_NORMAL), L"a%20b%2Fc+d\x00E9");
  EXPECT_EQ(decode(1, UU_SPACES | UU_URL_SPECIAL_CHARS), L"a b/c+d\x00E9");
  EXPECT_EQ(decode(1, UU_SPACES | UU_REPLACE_PLUS_WITH_SPACE), L"a b%2Fc d\x00E9");
}

TEST(RuntimeUri, DecodingToInvalidUtf8GivesBackTheText) {
  cef_string_t text = In(L"%FF%FE");
  EXPECT_EQ(TakeUserFree(CEF(cef_uridecode)(&text, 1, UU_NORMAL)), L"%FF%FE");
  EXPECT_EQ(TakeUserFree(CEF(cef_uridecode)(&text, 0, UU_NORMAL)), L"\xFFFD\xFFFD");
}

TEST(RuntimeBase64, EncodesWithPaddingAndDecodesToABinaryValue) {
  EXPECT_EQ(TakeUserFree(CEF(cef_base64encode)("hello", 5)), L"aGVsbG8=");
  EXPECT_EQ(TakeUserFree(CEF(cef_base64encode)("hi", 2)), L"aGk=");
  EXPECT_EQ(TakeUserFree(CEF(cef_base64encode)("", 0)), L"<null>");
  const unsigned char bytes[] = {0, 255, 16, 0};
  std::wstring encoded = TakeUserFree(CEF(cef_base64encode)(bytes, sizeof bytes));
  cef_string_t in = In(encoded);
  cef_binary_value_t* value = CEF(cef_base64decode)(&in);
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(value->get_size(value), sizeof bytes);
  unsigned char out[8] = {};
  EXPECT_EQ(value->get_data(value, out, sizeof out, 0), sizeof bytes);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 4), std::vector<unsigned char>(bytes, bytes + 4));
  EXPECT_EQ(value->get_data(value, out, 2, 3), 1u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(value->get_data(value, out, 2, 4), 0u);
  EXPECT_EQ(ReleaseRef(value), 1);
}

TEST(RuntimeBase64, RejectsCharactersOutsideTheAlphabet) {
  cef_string_t bad = In(L"aGVs*G8="), truncated = In(L"a");
  EXPECT_EQ(CEF(cef_base64decode)(&bad), nullptr);
  EXPECT_EQ(CEF(cef_base64decode)(&truncated), nullptr);
  cef_string_t unpadded = In(L"aGk");
  cef_binary_value_t* value = CEF(cef_base64decode)(&unpadded);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->get_size(value), 2u);
  ReleaseRef(value);
}

TEST(RuntimeBinaryValue, CompareAndCopyGiveBackTheArgumentsReference) {
  cef_binary_value_t* a = CEF(cef_binary_value_create)("abc", 3);
  cef_binary_value_t* b = CEF(cef_binary_value_create)("abc", 3);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->is_valid(a), 1);
  EXPECT_EQ(a->is_owned(a), 0);
  // Each argument carries one reference for the callee, as the binding passes objects.
  b->base.add_ref(&b->base);
  EXPECT_EQ(a->is_equal(a, b), 1);
  b->base.add_ref(&b->base);
  EXPECT_EQ(a->is_same(a, b), 0);
  EXPECT_EQ(b->base.has_one_ref(&b->base), 1);
  cef_binary_value_t* copy = a->copy(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, a);
  copy->base.add_ref(&copy->base);
  EXPECT_EQ(a->is_equal(a, copy), 1);
  EXPECT_EQ(ReleaseRef(copy), 1);
  EXPECT_EQ(ReleaseRef(b), 1);
  EXPECT_EQ(ReleaseRef(a), 1);
  EXPECT_EQ(CEF(cef_binary_value_create)(nullptr, 3), nullptr);
}

}  // namespace
