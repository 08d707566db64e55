/*
 * Turns the JSON text of the binding list into Binding records and collects everything wrong with
 * it as messages instead of stopping at the first problem. Parse reads the entries one by one
 * through Reader, which checks keys and value types, and ParseField settles each field's type,
 * kind and lookup name. References between bindings are checked only once the whole list is read,
 * because an entry may wrap one that comes later. A list is returned even when there are errors,
 * so the caller has to look at the messages before using it.
 */
#include "tools/bindgen/BindingList.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {

// Accepts a letter or underscore followed by letters, digits or underscores, so "2ndBtn" and
// "get-btn" fail, and then refuses the words in kReserved, which could not be used as member names
// in a binding class.
bool IsIdentifier(const std::string& name) {
    static const std::set<std::string> kReserved = {
        "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class",
        "const", "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit",
        "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
        "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private", "protected",
        "public", "register", "return", "short", "signed", "sizeof", "static", "struct", "switch", "template",
        "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned", "using", "virtual",
        "void", "volatile", "while", "xor",
        // Members every binding class has.
        "root", "labels", "adIcons", "SetText", "kPackage", "kComponent"};
    // The cast matters for names with non-ASCII bytes: a plain char can be negative there, and
    // std::isalpha is undefined for such values.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return !kReserved.contains(name);
}

// A single step without dots, as needed by lookups that do not go down through children.
bool IsChildName(const std::string& name) {
    return !name.empty() && name.find('.') == std::string::npos;
}

// Steps joined by single dots: "getBtn" and "panel.getBtn" pass, while ".a", "a." and "a..b" fail
// because each has an empty step.
bool IsPath(const std::string& path) {
    if (path.empty() || path.front() == '.' || path.back() == '.') return false;
    return path.find("..") == std::string::npos;
}

// Reads one JSON object, refusing keys it does not know (a misspelt key would otherwise be lost).
class Reader {
public:
    // The JSON value and the error list are held by reference and must outlive the reader; the
    // prefix for the messages is its own copy, so a temporary string will do.
    Reader(const Json& j, std::string where, std::vector<std::string>& errors)
        : j(j), where(std::move(where)), errors(errors) {}

    // False only when the value is no object at all. Unknown keys are reported but still give
    // true, so the rest of the entry is read and its other problems show up in the same run.
    bool Object(std::initializer_list<const char*> keys) {
        if (!j.is_object()) {
            Error("is not an object");
            return false;
        }
        for (const auto& [key, value] : j.items())
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                Error("has an unknown key \"" + key + "\"");
        return true;
    }
    bool Has(const char* key) const { return j.contains(key); }
    // An absent key and a value of the wrong type both give an empty string, which callers treat
    // as not given. Absence is reported only if the key is required, a wrong type in either case.
    // The contains test has to come first, as operator[] on a const JSON object may not be used
    // with a missing key.
    std::string String(const char* key, bool required = false) {
        if (!j.contains(key)) {
            if (required) Error("has no \"" + std::string(key) + "\"");
            return {};
        }
        if (!j[key].is_string()) {
            Error("has a \"" + std::string(key) + "\" that is not a text");
            return {};
        }
        return j[key].get<std::string>();
    }
    // A number written with a fraction, even 3.0, is refused, because the parser stores it as
    // floating point.
    std::optional<int> Int(const char* key) {
        if (!j.contains(key)) return std::nullopt;
        if (!j[key].is_number_integer()) {
            Error("has a \"" + std::string(key) + "\" that is not a whole number");
            return std::nullopt;
        }
        return j[key].get<int>();
    }
    // Whole numbers are accepted too, so a height of 40 reads as 40.0.
    std::optional<float> Float(const char* key) {
        if (!j.contains(key)) return std::nullopt;
        if (!j[key].is_number()) {
            Error("has a \"" + std::string(key) + "\" that is not a number");
            return std::nullopt;
        }
        return j[key].get<float>();
    }
    // The pointer leads into the parsed document and is good only as long as that document lives.
    const Json* Array(const char* key) {
        if (!j.contains(key)) return nullptr;
        if (!j[key].is_array()) {
            Error("has a \"" + std::string(key) + "\" that is not a list");
            return nullptr;
        }
        return &j[key];
    }
    void Error(const std::string& what) { errors.push_back(where + " " + what); }

private:
    const Json& j;
    std::string where;
    std::vector<std::string>& errors;
};

std::string Describe(const Binding& b) {
    return "binding " + b.className + " (component \"" + b.component + "\" of package \"" + b.package + "\")";
}

// "Main/CommonReward" or "CommonReward" (in the binding's own package).
void SplitBindingRef(const std::string& ref, const std::string& ownPackage, std::string& package,
                     std::string& component) {
    const std::size_t slash = ref.find('/');
    if (slash == std::string::npos) {
        package = ownPackage;
        component = ref;
    } else {
        package = ref.substr(0, slash);
        // Only the first slash splits: "A/B/C" gives package "A" and component "B/C".
        component = ref.substr(slash + 1);
    }
}

// Reports problems but still returns the field, so that later checks can refer to it. The name is
// empty when the entry is no object or gives no usable name text, and Parse drops the field on
// that sign.
BindingField ParseField(const Json& j, const Binding& b, std::vector<std::string>& errors) {
    BindingField f;
    Reader r(j, Describe(b) + ": a field", errors);
    if (!r.Object({"name", "kind", "binding", "lookup", "text", "fixedText", "height"})) return f;
    f.name = r.String("name", true);
    const std::string where = Describe(b) + ": field \"" + f.name + "\"";
    // A second reader on the same JSON, so that messages from here on can name the field.
    Reader fr(j, where, errors);
    if (!f.name.empty() && !IsIdentifier(f.name)) fr.Error("is no usable C++ field name");
    const std::string kind = fr.String("kind");
    const std::string nested = fr.String("binding");
    f.lookup = fr.String("lookup");
    f.textId = fr.Int("text");
    // Has tells an absent fixedText from an empty one: "" is a text to set, while an absent key
    // leaves the optional empty.
    if (fr.Has("fixedText")) f.fixedText = fr.String("fixedText");
    f.height = fr.Float("height");

    // A "binding" key decides the type before "kind" is considered; the kind may then be left out
    // or be "component", and anything else is reported as a contradiction.
    if (!nested.empty()) {
        if (!kind.empty() && kind != "component") fr.Error("wraps a binding but has kind \"" + kind + "\"");
        f.type = BindingField::Type::Nested;
        f.kind = BindingKind::Component;
        SplitBindingRef(nested, b.package, f.nestedPackage, f.nestedComponent);
    } else if (kind == "controller") {
        f.type = BindingField::Type::Controller;
    } else if (kind == "transition") {
        f.type = BindingField::Type::Transition;
    } else if (const auto k = BindingKindFromName(kind); k && *k != BindingKind::Text) {
        f.kind = *k;
    } else {
        // The kind for plain texts ends up here as well: such children belong in the "texts" list,
        // not among the fields.
        fr.Error(kind.empty() ? "has no kind" : "has an unknown kind \"" + kind + "\"");
    }

    if (f.lookup.empty()) {
        // The length test keeps a field named just "Ctr" from getting an empty lookup.
        if (f.type == BindingField::Type::Controller) {
            // The controller of a field "guideCtr" is "guide".
            if (f.name.size() > 3 && f.name.ends_with("Ctr"))
                f.lookup = f.name.substr(0, f.name.size() - 3);
            else
                fr.Error("is a controller whose name does not end in \"Ctr\" and that gives no \"lookup\"");
        } else {
            // The name needs no path check here: an identifier has no dots, and a name that is no
            // identifier was reported above.
            f.lookup = f.name;
        }
    } else if ((f.type == BindingField::Type::Child && !IsPath(f.lookup)) ||
               (f.type != BindingField::Type::Child && !IsChildName(f.lookup))) {
        // Only a Child lookup may go down through dots; nested bindings, controllers and
        // transitions are looked up by one plain name.
        fr.Error("looks up the unusable name \"" + f.lookup + "\"");
    }

    const bool text = f.textId || f.fixedText;
    if (f.textId && f.fixedText) fr.Error("has both a language text and a fixed text");
    // The type is tested along with the kind because controllers and transitions never set f.kind,
    // so their kind says nothing.
    if (text && !(f.type == BindingField::Type::Child &&
                  (f.kind == BindingKind::Button || f.kind == BindingKind::TextField ||
                   f.kind == BindingKind::TextInput)))
        fr.Error("gets a text but is no button, text field or text input");
    if (f.height && !text) fr.Error("has a height but no text");
    return f;
}

}  // namespace

// The pointer leads into the fields vector, so adding or removing fields makes it invalid. Parse
// keeps field names unique, which makes the first match the only one.
const BindingField* Binding::FindField(const std::string& name) const {
    for (const BindingField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Bad JSON, a top level that is no object and a missing "bindings" list each end the parse with an
// empty list; a bad entry further down costs only that entry or the faulty part of it.
BindingList BindingList::Parse(const std::string& text, std::vector<std::string>& errors) {
    BindingList list;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        errors.push_back(std::string("the binding list is no JSON: ") + e.what());
        return list;
    }
    Reader top(root, "the binding list", errors);
    if (!top.Object({"package", "bindings"})) return list;
    const std::string defaultPackage = top.String("package", true);
    const Json* entries = top.Array("bindings");
    if (!entries) {
        top.Error("has no \"bindings\" list");
        return list;
    }
    std::set<std::string> classNames;
    for (const Json& entry : *entries) {
        Binding b;
        Reader r(entry, "a binding", errors);
        if (!r.Object({"package", "component", "fields", "texts", "adIcons"})) continue;
        b.component = r.String("component", true);
        b.package = r.Has("package") ? r.String("package") : defaultPackage;
        // Package "Main" and component "SignWindow" give "MainSignWindowCollect".
        b.className = b.package + b.component + "Collect";
        if (b.component.empty()) continue;
        if (!IsIdentifier(b.className)) {
            errors.push_back(Describe(b) + " has no usable C++ class name");
            continue;
        }
        // Uniqueness is by class name, not by package and component: "A" with "BC" and "AB" with
        // "C" both give "ABCCollect", so the second is refused. The first one listed is kept.
        if (!classNames.insert(b.className).second) {
            errors.push_back(Describe(b) + " is listed twice");
            continue;
        }
        // The keys were checked by the first reader; this one only puts the binding's full
        // description in front of the messages.
        Reader br(entry, Describe(b), errors);
        if (const Json* fields = br.Array("fields")) {
            std::set<std::string> names;
            for (const Json& fj : *fields) {
                BindingField f = ParseField(fj, b, errors);
                if (f.name.empty()) continue;
                if (!names.insert(f.name).second) {
                    errors.push_back(Describe(b) + ": field \"" + f.name + "\" is listed twice");
                    continue;
                }
                b.fields.push_back(std::move(f));
            }
        }
        if (const Json* texts = br.Array("texts")) {
            for (const Json& tj : *texts) {
                Reader tr(tj, Describe(b) + ": a text", errors);
                if (!tr.Object({"child", "field", "text"})) continue;
                const std::optional<int> id = tr.Int("text");
                if (!id) {
                    tr.Error("has no language-table id \"text\"");
                    continue;
                }
                const std::string child = tr.String("child");
                const std::string field = tr.String("field");
                // Equal emptiness means that both were given or neither was, and exactly one is
                // wanted: "child" for a label of this component, "field" for a text inside a
                // nested binding.
                if (child.empty() == field.empty()) {
                    tr.Error("names neither or both of \"child\" and \"field\"");
                } else if (!child.empty()) {
                    if (!IsChildName(child))
                        tr.Error("names the unusable child \"" + child + "\"");
                    else
                        b.labels.push_back({child, *id});
                } else {
                    // "reward.numTxt" becomes field "reward" and nested field "numTxt". A dot at
                    // either end would leave one half empty and is refused.
                    const std::size_t dot = field.find('.');
                    if (dot == std::string::npos || dot == 0 || dot + 1 == field.size())
                        tr.Error("names the field \"" + field + "\", which is not \"nested.field\"");
                    else
                        b.nestedTexts.push_back({field.substr(0, dot), field.substr(dot + 1), *id});
                }
            }
        }
        if (const Json* icons = br.Array("adIcons")) {
            for (const Json& aj : *icons) {
                Reader ar(aj, Describe(b) + ": an ad icon", errors);
                if (!ar.Object({"button", "mode"})) continue;
                BindingAdIcon icon;
                icon.button = ar.String("button", true);
                const std::string mode = ar.String("mode", true);
                if (mode == "follow")
                    icon.hideWithoutVideo = true;
                else if (mode != "showOnly")
                    ar.Error("has the mode \"" + mode + "\", not \"follow\" or \"showOnly\"");
                // An icon with a bad mode is kept after the message, so its button reference is
                // still checked.
                b.adIcons.push_back(std::move(icon));
            }
        }
        // A binding with faulty fields is added all the same; leaving it out would make each
        // binding that wraps it report a missing one too.
        list.bindings.push_back(std::move(b));
    }
    // Has to follow the loop, since a binding may wrap one listed after it.
    list.CheckReferences(errors);
    return list;
}

// Returns a pointer into the bindings vector, null when there is no match. The cycle search
// compares these addresses to recognise a binding.
const Binding* BindingList::Find(const std::string& package, const std::string& component) const {
    for (const Binding& b : bindings)
        if (b.package == package && b.component == component) return &b;
    return nullptr;
}

void BindingList::CheckReferences(std::vector<std::string>& errors) const {
    for (const Binding& b : bindings) {
        for (const BindingField& f : b.fields)
            if (f.type == BindingField::Type::Nested && !Find(f.nestedPackage, f.nestedComponent))
                errors.push_back(Describe(b) + ": field \"" + f.name + "\" wraps the component \"" +
                                 f.nestedComponent + "\" of package \"" + f.nestedPackage +
                                 "\", which has no binding");
        for (const BindingNestedText& t : b.nestedTexts) {
            const BindingField* f = b.FindField(t.field);
            if (!f || f->type != BindingField::Type::Nested) {
                errors.push_back(Describe(b) + ": the text on \"" + t.field + "." + t.nestedField +
                                 "\" names no nested binding \"" + t.field + "\"");
                continue;
            }
            // A null here means the wrapped component has no binding, which the loop over the
            // fields has already reported, so the text adds no second message.
            const Binding* nested = Find(f->nestedPackage, f->nestedComponent);
            const BindingField* target = nested ? nested->FindField(t.nestedField) : nullptr;
            if (nested && (!target || target->type != BindingField::Type::Child ||
                           !(target->kind == BindingKind::Button || target->kind == BindingKind::TextField ||
                             target->kind == BindingKind::TextInput)))
                errors.push_back(Describe(b) + ": the text on \"" + t.field + "." + t.nestedField +
                                 "\": " + nested->className + " has no button or text field \"" +
                                 t.nestedField + "\"");
        }
        for (const BindingAdIcon& icon : b.adIcons) {
            const BindingField* f = b.FindField(icon.button);
            if (!f || f->type != BindingField::Type::Child || f->kind != BindingKind::Button)
                errors.push_back(Describe(b) + ": the ad icon of \"" + icon.button +
                                 "\" names no button field");
        }
    }
    // A binding that wraps itself (through any chain) could never be built.
    std::function<bool(const Binding&, std::vector<const Binding*>&)> cycle =
        [&](const Binding& b, std::vector<const Binding*>& path) {
            // The path holds the chain of wraps from the start down to here, so meeting a binding
            // that is already on it closes a loop. With A wrapping B and B wrapping A, the walk
            // from A goes A, B and finds A again.
            if (std::find(path.begin(), path.end(), &b) != path.end()) return true;
            path.push_back(&b);
            for (const BindingField& f : b.fields)
                if (f.type == BindingField::Type::Nested)
                    if (const Binding* n = Find(f.nestedPackage, f.nestedComponent); n && cycle(*n, path))
                        return true;
            // Taking the binding off again lets two branches share one: if A wraps B and C and
            // both wrap D, the second visit to D is no loop.
            path.pop_back();
            return false;
        };
    for (const Binding& b : bindings) {
        // Each start needs a fresh path, because a walk that finds a loop returns without emptying
        // its own.
        std::vector<const Binding*> path;
        if (cycle(b, path)) errors.push_back(Describe(b) + " wraps itself through its nested bindings");
    }
}
