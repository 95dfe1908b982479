// A text that its copies share until one of them changes it (copy on write). Captions and the
// key box's text are kept this way, so a snapshot holds a text of 32,767 characters without
// copying it, any number of snapshots of an unchanged text hold one copy between them, and the
// box copies its text only at its first edit after a snapshot was taken or restored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace runtime {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string text) { assign(std::move(text)); }

    const std::string& str() const { return text_ ? *text_ : empty(); }
    std::size_t size() const { return text_ ? text_->size() : 0; }
    bool operator==(std::string_view other) const { return str() == other; }

    // The text to change in place, made this holder's own first.
    std::string& edit() {
        if (!text_)
            text_ = std::make_shared<std::string>();
        else if (text_.use_count() > 1)
            text_ = std::make_shared<std::string>(*text_);
        return *text_;
    }
    void assign(std::string text) {
        if (text_ && text_.use_count() == 1)
            *text_ = std::move(text);
        else
            text_ = std::make_shared<std::string>(std::move(text));
    }
    // The two hold one copy of the text between them.
    bool shares_with(const SharedText& other) const { return text_ == other.text_; }
    // The bytes of memory this holder's copy takes, whoever else shares it.
    std::size_t bytes() const { return text_ ? sizeof(std::string) + text_->capacity() : 0; }

private:
    static const std::string& empty() {
        static const std::string nothing;
        return nothing;
    }

    std::shared_ptr<std::string> text_;
};

}  // namespace runtime
