#include "cad/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "base/NumberText.h"
#include "base/Text.h"
#include "cad/Boundary.h"
#include "cad/Selection.h"

namespace orvik::cad {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kMaxOperatorAnswers = 10000;  // a runaway operator cannot hang a command

// One input of the command line: a typed word ended by a space or carriage return ("" is a
// bare Enter), a cancel (Escape, Ctrl+C) or an AutoLISP expression.
struct Input {
    enum Kind { kWord, kCancel, kLisp } kind = kWord;
    std::string text;
};

std::vector<Input> ReadInputs(const std::string& text) {
    std::vector<Input> out;
    std::string word;
    bool afterLisp = false;  // a space or return right after an expression only ends its line
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 27 || c == 3) {
            word.clear();
            out.push_back({Input::kCancel, ""});
            afterLisp = false;
        } else if (c == '\r' || c == '\n' || c == ' ') {
            if (!(afterLisp && word.empty())) out.push_back({Input::kWord, word});
            word.clear();
            afterLisp = false;
        } else if (c == '(' && word.empty()) {
            // An expression: up to the parenthesis that balances it, strings respected.
            int depth = 0;
            bool inString = false;
            std::size_t j = i;
            for (; j < text.size(); ++j) {
                const char d = text[j];
                if (inString) {
                    if (d == '\\') ++j;
                    else if (d == '"') inString = false;
                } else if (d == '"') {
                    inString = true;
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    break;
                }
            }
            if (j >= text.size()) return out;  // unbalanced: never entered, as at the host
            out.push_back({Input::kLisp, text.substr(i, j - i + 1)});
            i = j;
            afterLisp = true;
        } else {
            word += c;
            afterLisp = false;
        }
    }
    return out;  // a word without its terminator was typed but never entered
}

// Atoms of a flat AutoLISP call: strings unquoted, other atoms as written; nullopt when the
// expression is not a flat call.
std::optional<std::vector<std::pair<bool, std::string>>> LispAtoms(const std::string& expr) {
    std::vector<std::pair<bool, std::string>> atoms;  // (is string, text)
    std::size_t i = 1;
    const std::size_t end = expr.size() - 1;  // the closing parenthesis
    while (i < end) {
        const char c = expr[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            std::string s;
            for (++i; i < end && expr[i] != '"'; ++i) {
                if (expr[i] == '\\' && i + 1 < end) {
                    const char e = expr[++i];
                    s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == 'e' ? '\x1b' : e;
                } else {
                    s += expr[i];
                }
            }
            if (i >= end) return std::nullopt;
            ++i;
            atoms.emplace_back(true, s);
        } else if (c == '(' || c == ')' || c == '\'') {
            return std::nullopt;
        } else {
            std::string a;
            while (i < end && !std::isspace(static_cast<unsigned char>(expr[i])) && expr[i] != '(' && expr[i] != ')' &&
                   expr[i] != '"')
                a += expr[i++];
            atoms.emplace_back(false, a);
        }
    }
    return atoms;
}

// The whole text as a finite number, '.' as separator whatever the process locale.
bool ParseNumber(const std::string& s, double& v) {
    const std::optional<double> parsed = base::ParseReal(s);
    if (parsed) v = *parsed;
    return parsed.has_value();
}

std::optional<Point3> ParsePointRaw(const std::string& s, const Point3& last);

// "x,y", "x,y,z", "@dx,dy[,dz]", "@dist<angle" (degrees); relative to LASTPOINT. A point that
// does not come out finite is no point.
std::optional<Point3> ParsePoint(const std::string& s, const Point3& last) {
    const auto p = ParsePointRaw(s, last);
    if (p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z)) return p;
    return std::nullopt;
}

std::optional<Point3> ParsePointRaw(const std::string& s, const Point3& last) {
    if (s.empty()) return std::nullopt;
    const bool relative = s[0] == '@';
    const std::string body = relative ? s.substr(1) : s;
    const Point3 origin = relative ? last : Point3{};
    if (relative && body.empty()) return last;
    if (const auto lt = body.find('<'); lt != std::string::npos) {
        double dist = 0, angle = 0;
        if (!ParseNumber(body.substr(0, lt), dist) || !ParseNumber(body.substr(lt + 1), angle)) return std::nullopt;
        const double a = angle * kPi / 180;
        return Point3{origin.x + dist * std::cos(a), origin.y + dist * std::sin(a), origin.z};
    }
    std::vector<double> v;
    std::size_t start = 0;
    while (true) {
        const auto comma = body.find(',', start);
        double x = 0;
        if (!ParseNumber(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start), x))
            return std::nullopt;
        v.push_back(x);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (v.size() < 2 || v.size() > 3) return std::nullopt;
    return Point3{origin.x + v[0], origin.y + v[1], origin.z + (v.size() == 3 ? v[2] : 0)};
}

std::string Word(const std::string& s) { return base::ToUpper(s); }

// A running command: takes inputs until it is done.
class Command {
public:
    explicit Command(EngineState& st) : st_(st) {}
    virtual ~Command() = default;
    virtual std::string Prompt() const = 0;
    virtual PickRequest Request() const { return PickRequest::kPoint; }
    // One typed input; returns true when the command has ended.
    virtual bool Feed(const std::string& input) = 0;
    // An operator's answer other than a point (selection prompts take rectangles and all).
    virtual bool FeedAnswer(const OperatorAnswer&) { return false; }

protected:
    std::optional<Point3> PointInput(const std::string& s) {
        const auto p = ParsePoint(s, LastPoint());
        if (p) st_.NotePoint(*p);
        return p;
    }
    Point3 LastPoint() {
        const auto& v = st_.drawing.header["LASTPOINT"];
        const auto* p = std::get_if<Point3>(&v);
        return p ? *p : Point3{};
    }
    void Invalid(const std::string& input) { st_.log.push_back("Invalid input: \"" + input + "\""); }
    EngineState& st_;
};

class BoundaryCommand : public Command {
public:
    using Command::Command;
    std::string Prompt() const override {
        switch (state_) {
            case kAdvanced: return "Enter an option [Boundary set/Island detection/Object type]: ";
            case kBoundarySet: return "Specify candidate set for boundary [New/Everything] <Everything>: ";
            case kIslands: return "Do you want island detection? [Yes/No] <Yes>: ";
            case kObjectType: return "Enter type of boundary object [Region/Polyline] <Polyline>: ";
            default: return "Pick internal point or [Advanced options]: ";
        }
    }
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        switch (state_) {
            case kMain:
                if (in.empty()) return Finish();
                if (w == "A") {
                    state_ = kAdvanced;
                } else if (const auto p = PointInput(in)) {
                    points_.push_back({p->x, p->y});
                } else {
                    Invalid(in);
                }
                return false;
            case kAdvanced:
                if (in.empty()) state_ = kMain;
                else if (w == "B") state_ = kBoundarySet;
                else if (w == "I") state_ = kIslands;
                else if (w == "O") state_ = kObjectType;
                else Invalid(in);
                return false;
            case kBoundarySet:
            case kIslands:
                if (in.empty() || w == "E" || w == "N" || w == "Y") state_ = kAdvanced;
                else Invalid(in);
                return false;
            case kObjectType:
                if (w == "R") st_.log.push_back("Regions are not available here; boundaries are made as polylines.");
                if (in.empty() || w == "P" || w == "R") state_ = kAdvanced;
                else Invalid(in);
                return false;
        }
        return false;
    }

private:
    bool Finish() {
        int made = 0;
        for (const P2& p : points_) {
            BoundaryOutcome r = TraceBoundary(st_, p, st_.gapTolerance);
            if (!r.message.empty()) st_.log.push_back(r.message);
            if (!r.outline) continue;
            Entity e;
            e.type = "LWPOLYLINE";
            e.geometry = std::move(*r.outline);
            st_.AddModel(std::move(e));
            ++made;
        }
        st_.log.push_back("BOUNDARY created " + std::to_string(made) + (made == 1 ? " polyline" : " polylines"));
        return true;
    }
    enum { kMain, kAdvanced, kBoundarySet, kIslands, kObjectType } state_ = kMain;
    std::vector<P2> points_;
};

class InsertCommand : public Command {
public:
    using Command::Command;
    std::string Prompt() const override {
        switch (state_) {
            case kName: return "Enter block name or [?]: ";
            case kScale: return "Specify scale factor for XYZ axes <1>: ";
            case kRotation: return "Specify rotation angle <0>: ";
            case kXScale: return "Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: ";
            case kYScale: return "Enter Y scale factor <use X scale factor>: ";
            case kFinalRotation: return "Specify rotation angle <0>: ";
            default: return "Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ";
        }
    }
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        double v = 0;
        switch (state_) {
            case kName:
                if (in.empty()) return true;
                if (!st_.drawing.FindBlock(in)) {
                    st_.log.push_back("Block \"" + in + "\" not found.");
                    return true;
                }
                g_.block = st_.drawing.FindBlock(in)->name;
                state_ = kPoint;
                return false;
            case kPoint:
                if (w == "S") {
                    state_ = kScale;
                } else if (w == "R") {
                    state_ = kRotation;
                } else if (const auto p = PointInput(in)) {
                    g_.insertion = *p;
                    if (!scaleGiven_) state_ = kXScale;
                    else if (!rotationGiven_) state_ = kFinalRotation;
                    else return Create();
                } else {
                    Invalid(in);
                }
                return false;
            case kScale:
                if (in.empty() || (ParseNumber(in, v) && v != 0)) {
                    g_.xscale = g_.yscale = g_.zscale = in.empty() ? 1 : v;
                    scaleGiven_ = true;
                    state_ = kPoint;
                } else {
                    Invalid(in);
                }
                return false;
            case kRotation:
                if (in.empty() || ParseNumber(in, v)) {
                    g_.rotation = in.empty() ? 0 : v * kPi / 180;
                    rotationGiven_ = true;
                    state_ = kPoint;
                } else {
                    Invalid(in);
                }
                return false;
            case kXScale:
                if (in.empty() || (ParseNumber(in, v) && v != 0)) {
                    g_.xscale = g_.zscale = in.empty() ? 1 : v;
                    state_ = kYScale;
                } else {
                    Invalid(in);
                }
                return false;
            case kYScale:
                if (in.empty() || (ParseNumber(in, v) && v != 0)) {
                    g_.yscale = in.empty() ? g_.xscale : v;
                    if (!rotationGiven_) {
                        state_ = kFinalRotation;
                        return false;
                    }
                    return Create();
                }
                Invalid(in);
                return false;
            case kFinalRotation:
                if (in.empty() || ParseNumber(in, v)) {
                    g_.rotation = in.empty() ? 0 : v * kPi / 180;
                    return Create();
                }
                Invalid(in);
                return false;
        }
        return false;
    }

private:
    bool Create() {
        Entity e;
        e.type = "INSERT";
        e.geometry = g_;
        st_.AddModel(std::move(e));
        return true;
    }
    enum { kName, kPoint, kScale, kRotation, kXScale, kYScale, kFinalRotation } state_ = kName;
    InsertGeom g_;
    bool scaleGiven_ = false;
    bool rotationGiven_ = false;
};

class MoveCommand : public Command {
public:
    using Command::Command;
    std::string Prompt() const override {
        switch (state_) {
            case kBase: return "Specify base point or [Displacement] <Displacement>: ";
            case kSecond: return "Specify second point or <use first point as displacement>: ";
            case kDisplacement: return "Specify displacement <0.000, 0.000, 0.000>: ";
            default: return "Select objects: ";
        }
    }
    PickRequest Request() const override { return state_ == kSelect ? PickRequest::kSelection : PickRequest::kPoint; }
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        switch (state_) {
            case kSelect:
                if (in.empty()) return EndSelection();
                if (w == "P" || w == "PRE" || w == "PREVIOUS") {
                    for (auto id : st_.previous)
                        if (Entity* e = st_.Find(id); e && !e->erased) Add(*e);
                } else if (w == "L" || w == "LAST") {
                    if (Entity* e = st_.LastEntity()) Add(*e);
                } else if (w == "ALL") {
                    for (Entity* e : st_.ModelEntities()) Add(*e);
                } else if (const auto p = ParsePoint(in, LastPoint())) {
                    if (Entity* e = st_.PickAt({p->x, p->y})) Add(*e);
                } else {
                    Invalid(in);
                }
                return false;
            case kBase:
                if (in.empty() || w == "D") {
                    state_ = kDisplacement;
                } else if (const auto p = PointInput(in)) {
                    base_ = *p;
                    state_ = kSecond;
                } else {
                    Invalid(in);
                }
                return false;
            case kSecond:
                if (in.empty()) return Move(base_.x, base_.y);
                if (const auto p = PointInput(in)) return Move(p->x - base_.x, p->y - base_.y);
                Invalid(in);
                return false;
            case kDisplacement:
                if (in.empty()) return Move(0, 0);
                if (const auto p = ParsePoint(in, Point3{})) return Move(p->x, p->y);
                Invalid(in);
                return false;
        }
        return false;
    }
    bool FeedAnswer(const OperatorAnswer& a) override {
        if (state_ != kSelect) return false;
        if (a.kind == OperatorAnswer::kAll) {
            for (Entity* e : st_.ModelEntities()) Add(*e);
        } else if (a.kind == OperatorAnswer::kWindow || a.kind == OperatorAnswer::kCrossing) {
            const Box rect = RectFromCorners({a.a.x, a.a.y}, {a.b.x, a.b.y});
            for (Entity* e : InRectangle(st_, rect, a.kind == OperatorAnswer::kCrossing)) Add(*e);
        }
        return EndSelection();
    }

private:
    void Add(const Entity& e) {
        if (std::find(ids_.begin(), ids_.end(), e.id) == ids_.end()) ids_.push_back(e.id);
    }
    bool EndSelection() {
        if (ids_.empty()) {
            st_.log.push_back("Nothing selected.");
            return true;
        }
        st_.previous = ids_;
        state_ = kBase;
        return false;
    }
    bool Move(double dx, double dy) {
        for (auto id : ids_) {
            Entity* e = st_.Find(id);
            if (!e || e->erased) continue;
            Transform(*e, Translation(dx, dy));
            st_.Changed(*e);
        }
        return true;
    }
    enum { kSelect, kBase, kSecond, kDisplacement } state_ = kSelect;
    std::vector<host::ObjectId> ids_;
    Point3 base_;
};

class LeaderCommand : public Command {
public:
    using Command::Command;
    std::string Prompt() const override {
        switch (state_) {
            case kFormat: return "Enter leader format option [Spline/STraight/Arrow/None] <Exit>: ";
            case kAnnotation: return "Enter first line of annotation text or <options>: ";
            case kOptions: return "Enter an annotation option [Tolerance/Copy/Block/None/Mtext] <Mtext>: ";
            default:
                if (points_.empty()) return "Specify leader start point: ";
                return points_.size() < 2 ? "Specify next point: "
                                          : "Specify next point or [Annotation/Format/Undo] <Annotation>: ";
        }
    }
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        switch (state_) {
            case kPoints:
                if (points_.size() >= 2 && (in.empty() || w == "A")) {
                    state_ = kAnnotation;
                } else if (points_.size() >= 2 && w == "F") {
                    state_ = kFormat;
                } else if (!points_.empty() && w == "U") {
                    points_.pop_back();
                } else if (const auto p = PointInput(in)) {
                    points_.push_back(*p);
                } else {
                    Invalid(in);
                }
                return false;
            case kFormat:
                if (w == "A") arrow_ = true;
                else if (w == "N") arrow_ = false;
                else if (!in.empty() && w != "S" && w != "ST") Invalid(in);
                state_ = kPoints;
                return false;
            case kAnnotation:
                if (!in.empty()) st_.log.push_back("Leader annotation text is not available here; the leader is made without it.");
                if (!in.empty()) return Create();
                state_ = kOptions;
                return false;
            case kOptions:
                if (!in.empty() && w != "N")
                    st_.log.push_back("Leader annotation option \"" + in + "\" is not available here; the leader is made without annotation.");
                return Create();
        }
        return false;
    }

private:
    bool Create() {
        LeaderGeom g;
        g.vertices = points_;
        g.arrow = arrow_;
        const double size = host::AsReal(st_.GetVariable("DIMASZ"));
        const double scale = host::AsReal(st_.GetVariable("DIMSCALE"));
        g.arrowSize = size * (scale > 0 ? scale : 1);
        g.arrowBlock = host::AsText(st_.GetVariable("DIMLDRBLK"));
        Entity e;
        e.type = "LEADER";
        e.geometry = std::move(g);
        st_.AddModel(std::move(e));
        return true;
    }
    enum { kPoints, kFormat, kAnnotation, kOptions } state_ = kPoints;
    std::vector<Point3> points_;
    bool arrow_ = true;
};

class CommandLine {
public:
    explicit CommandLine(EngineState& st) : st_(st) {}

    void Run(const std::string& text) {
        for (const Input& in : ReadInputs(text)) {
            switch (in.kind) {
                case Input::kCancel: Cancel(); break;
                case Input::kLisp: Lisp(in.text); break;
                case Input::kWord: Word(in.text); break;
            }
        }
        AskOperator();
    }

private:
    void Cancel() {
        active_.reset();
        st_.log.push_back("*Cancel*");
    }

    void Word(const std::string& w) {
        if (active_) {
            if (active_->Feed(w)) active_.reset();
            return;
        }
        if (w.empty()) return;  // Enter at an empty prompt: nothing to repeat here
        Start(w);
    }

    void Start(const std::string& typed) {
        std::size_t i = 0;
        bool dash = false;
        while (i < typed.size() && (typed[i] == '_' || typed[i] == '-' || typed[i] == '.')) dash = dash || typed[i++] == '-';
        const std::string name = base::ToUpper(typed.substr(i));
        if (name == "BOUNDARY" || name == "BO" || name == "INSERT" || name == "I") {
            if (!dash) {
                st_.log.push_back("The dialog of " + name + " is not available here; use -" + name + ".");
                return;
            }
            if (name[0] == 'B') active_ = std::make_unique<BoundaryCommand>(st_);
            else active_ = std::make_unique<InsertCommand>(st_);
        } else if (name == "MOVE" || name == "M") {
            active_ = std::make_unique<MoveCommand>(st_);
        } else if (name == "LEADER" || name == "LEAD") {
            active_ = std::make_unique<LeaderCommand>(st_);
        } else {
            st_.log.push_back("Unknown command \"" + typed + "\".  Press F1 for help.");
        }
    }

    void Lisp(const std::string& expr) {
        const auto atoms = LispAtoms(expr);
        if (!atoms || atoms->empty()) {
            st_.log.push_back("; error: expression not available here: " + expr);
            return;
        }
        const std::string fn = base::ToUpper((*atoms)[0].second);
        if ((*atoms)[0].first) {
            st_.log.push_back("; error: bad function: \"" + (*atoms)[0].second + "\"");
            return;
        }
        if (fn == "PRINC" || fn == "PRIN1" || fn == "PRINT") return;
        if (fn != "COMMAND") {
            st_.log.push_back("; error: no function definition: " + fn);
            return;
        }
        for (std::size_t k = 1; k < atoms->size(); ++k) {
            const auto& [isString, text] = (*atoms)[k];
            if (!isString && base::ToUpper(text) == "NIL") {
                Word("");
                continue;
            }
            double v = 0;
            if (!isString && !ParseNumber(text, v)) {
                st_.log.push_back("; error: bad argument type: " + text);
                active_.reset();
                return;
            }
            Word(text);
        }
    }

    // The text ended while a command waits: the user answers. At a selection prompt one answer
    // (a pick, a rectangle or all) is the whole selection; elsewhere only a point is an answer.
    void AskOperator() {
        for (int n = 0; active_ && n < kMaxOperatorAnswers; ++n) {
            const PickRequest request = active_->Request();
            const OperatorAnswer a = st_.Ask(request, active_->Prompt());
            const bool finite = std::isfinite(a.a.x) && std::isfinite(a.a.y) && std::isfinite(a.a.z) &&
                                std::isfinite(a.b.x) && std::isfinite(a.b.y);
            if (a.kind == OperatorAnswer::kCancel || !finite ||
                (request != PickRequest::kSelection && a.kind != OperatorAnswer::kPoint)) {
                Cancel();
                return;
            }
            bool done = false;
            if (a.kind == OperatorAnswer::kPoint) {
                const std::string text =
                    base::RealToText(a.a.x) + "," + base::RealToText(a.a.y) + "," + base::RealToText(a.a.z);
                done = active_->Feed(text);
                if (!done && request == PickRequest::kSelection) done = active_->Feed("");
            } else {
                done = active_->FeedAnswer(a);
            }
            if (done) active_.reset();
        }
        if (active_) Cancel();
    }

    EngineState& st_;
    std::unique_ptr<Command> active_;
};

}  // namespace

void RunCommandText(EngineState& st, const std::string& text) { CommandLine(st).Run(text); }

}  // namespace orvik::cad
