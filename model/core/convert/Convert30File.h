#pragma once
// The upgrade of stored project documents (a project file's XML, the template project, the
// user's copy of the template) from older format versions: a chain of steps, each editing the
// tree in place and run only for documents older than the step, then a final fix-up for every
// document that is not newer than the template.
#include <memory>

#include "platform/xml/Document.h"

namespace kv3dom {

// Compares the document's Version with the template's and upgrades an older document step by
// step. bNewer becomes True for a newer document (left untouched), False for an older one, and
// stays as passed for an equal one. False after a failure, logged as one
// "mod_Convert30File.Convert30File" event; the edits made until then stay.
bool Convert30File(platform::xml::Document& document, const platform::xml::Document& templ, bool& bNewer);
// The same against the template project the application holds; False (with the event) when
// none is loaded.
bool Convert30File(platform::xml::Document& document, bool& bNewer);

// The steps and the final fix-up, for the upgrade; each writes its version (the fix-up none),
// edits the document with the template's nodes where it copies any, and returns True. A node
// a step needs that is missing raises (Object variable not set, 91).
bool ConvertTo1001(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1002(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1003(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1004(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1005(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1006(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1007(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1008(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1009(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1010(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1011(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1012(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1013(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1014(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1015(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1016(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1017(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1018(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1019(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1020(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1021(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1022(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertTo1023(platform::xml::Document& document, const platform::xml::Document& templ);
bool ConvertFinal(platform::xml::Document& document);

}  // namespace kv3dom
