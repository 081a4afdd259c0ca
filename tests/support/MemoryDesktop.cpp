/*
 * Implements the in-memory desktop. Windows live in a map keyed by handle; each one holds its
 * parent and an ordered child list, and top-level handles are kept in a separate list, so
 * FirstChild and NextSibling walk those lists in insertion order. Looking up an unknown handle
 * returns an empty string, 0 or false rather than failing. The message and request calls only
 * append to the public record vectors. SendChar also builds up the text typed into each window and
 * runs the suffix hooks before onChar.
 */
#include "tests/support/MemoryDesktop.h"

#include <algorithm>

#include "base/Utf.h"

namespace orvik::host {

namespace {

// A window title or class name as the system hands it out: at most 255 characters.
std::string Truncated255(const std::string& utf8) {
    // Length is counted in UTF-16 units, so a character outside the basic plane counts as two; a
    // 300-character title comes back as its first 255 units.
    const std::u16string wide = base::ToUtf16(utf8);
    return wide.size() <= 255 ? utf8 : base::ToUtf8(wide.substr(0, 255));
}

}  // namespace

WindowHandle MemoryDesktop::AddWindow(const std::string& title, const std::string& className,
                                      std::uint32_t processId, WindowHandle parent) {
    // Handles start at 0x1000 and step by 4 (0x1000, 0x1004, 0x1008, …). Because the counter only
    // grows, a handle is not reused after DestroyWindow.
    const WindowHandle handle = nextHandle_;
    nextHandle_ += 4;
    Window w;
    w.title = title;
    w.className = className;
    w.processId = processId;
    // A parent of 0, or a handle that is no live window, makes the new window top-level, and its
    // parent field stays 0.
    if (Window* p = Find(parent)) {
        w.parent = parent;
        p->children.push_back(handle);
    } else {
        topLevel_.push_back(handle);
    }
    windows_.emplace(handle, std::move(w));
    return handle;
}

void MemoryDesktop::DestroyWindow(WindowHandle w) {
    Window* window = Find(w);
    if (!window) return;
    // Children go first, iterating over a copy of the list, because each recursive call erases
    // itself from this very vector; std::map erasure of other nodes leaves `window` valid.
    for (WindowHandle child : std::vector<WindowHandle>(window->children)) DestroyWindow(child);
    auto& siblings = window->parent ? Find(window->parent)->children : topLevel_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    // The text typed into w stays in typed_, so TypedText(w) still answers after the window is
    // gone.
    windows_.erase(w);
}

void MemoryDesktop::SetIconic(WindowHandle w, bool iconic) {
    if (Window* window = Find(w)) window->iconic = iconic;
}

std::string MemoryDesktop::TypedText(WindowHandle w) const {
    const auto it = typed_.find(w);
    return it == typed_.end() ? std::string() : base::ToUtf8(it->second);
}

// Built from the chars log, so text sent to different windows comes back interleaved in send
// order.
std::string MemoryDesktop::TypedText() const {
    std::u16string all;
    for (const Char& c : chars) all += c.code;
    return base::ToUtf8(all);
}

void MemoryDesktop::OnTyped(const std::string& suffix, std::function<void()> action) {
    typedHooks_.push_back({base::ToUtf16(suffix), std::move(action)});
}

std::vector<WindowHandle> MemoryDesktop::TopLevelWindows() { return topLevel_; }

std::string MemoryDesktop::WindowTitle(WindowHandle w) {
    const Window* window = Find(w);
    return window ? Truncated255(window->title) : std::string();
}

std::string MemoryDesktop::ClassName(WindowHandle w) {
    const Window* window = Find(w);
    return window ? Truncated255(window->className) : std::string();
}

std::uint32_t MemoryDesktop::ProcessId(WindowHandle w) {
    const Window* window = Find(w);
    return window ? window->processId : 0;
}

WindowHandle MemoryDesktop::FirstChild(WindowHandle w) {
    const Window* window = Find(w);
    return window && !window->children.empty() ? window->children.front() : 0;
}

WindowHandle MemoryDesktop::NextSibling(WindowHandle w) {
    const Window* window = Find(w);
    if (!window) return 0;
    const auto& siblings = Siblings(*window);
    const auto it = std::find(siblings.begin(), siblings.end(), w);
    // The last sibling, at the end of its list, yields 0.
    return it + 1 < siblings.end() ? *(it + 1) : 0;
}

WindowHandle MemoryDesktop::FindChild(WindowHandle parent, const std::string& title) {
    // Parent 0 searches the top-level windows. The match is on the exact stored title, not the
    // 255-unit one, and only among direct children; the first match in order wins.
    const std::vector<WindowHandle>* candidates = &topLevel_;
    if (parent != 0) {
        const Window* p = Find(parent);
        if (!p) return 0;
        candidates = &p->children;
    }
    for (WindowHandle h : *candidates) {
        if (Find(h)->title == title) return h;
    }
    return 0;
}

bool MemoryDesktop::IsWindow(WindowHandle w) { return Find(w) != nullptr; }

bool MemoryDesktop::IsIconic(WindowHandle w) {
    const Window* window = Find(w);
    return window && window->iconic;
}

void MemoryDesktop::OpenIcon(WindowHandle w) {
    // Recorded even for an unknown handle, which is then left alone.
    openIconRequests.push_back(w);
    if (Window* window = Find(w)) window->iconic = false;
}

bool MemoryDesktop::SetForeground(WindowHandle w) {
    // Recorded before the check, so a failed attempt still appears here and leaves foreground
    // unchanged.
    foregroundRequests.push_back(w);
    if (!Find(w)) return false;
    foreground = w;
    return true;
}

void MemoryDesktop::SendCopyData(WindowHandle w, std::uint64_t dwData, std::uint32_t cbData,
                                 const std::u16string& buffer) {
    copyData.push_back({w, dwData, cbData, buffer});
}

void MemoryDesktop::SendChar(WindowHandle w, char16_t code) {
    chars.push_back({w, code});
    std::u16string& typed = typed_[w];
    typed += code;
    // The loop is indexed and rereads size(), because an action that adds a hook would invalidate
    // iterators; a hook added this way is checked against the same character.
    for (std::size_t i = 0; i < typedHooks_.size(); ++i) {
        // Copy: the action may add hooks.
        const TypedHook hook = typedHooks_[i];
        // The test is against everything typed into w so far. A hook for "AB" fires after "xAB"
        // but not after a following "C"; an empty suffix fires on every character.
        if (typed.ends_with(hook.suffix)) hook.action();
    }
    if (onChar) onChar(w, code);
}

void MemoryDesktop::PostNull(WindowHandle w) { nulls.push_back(w); }

std::string MemoryDesktop::ClipboardText() { return clipboard; }

void MemoryDesktop::SetClipboardText(const std::string& text) { clipboard = text; }

void MemoryDesktop::Sleep(int milliseconds) {
    sleeps.push_back(milliseconds);
    // The clock only moves forward here; onSleep already sees the advanced clockMs.
    clockMs += milliseconds;
    if (onSleep) onSleep(milliseconds);
}

void MemoryDesktop::ProcessMessages() { ++processMessagesCalls; }

const MemoryDesktop::Window* MemoryDesktop::Find(WindowHandle w) const {
    const auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

MemoryDesktop::Window* MemoryDesktop::Find(WindowHandle w) {
    const auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

const std::vector<WindowHandle>& MemoryDesktop::Siblings(const Window& w) const {
    // Relies on the parent being live, which DestroyWindow keeps true by removing children before
    // their parent.
    return w.parent ? Find(w.parent)->children : topLevel_;
}

}  // namespace orvik::host
