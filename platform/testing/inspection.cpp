#include "platform/testing/inspection.h"

#include <sstream>

#include <cstdio>

#include "platform/map/map_view.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/window.h"

namespace platform::inspect {

ViewController* RootController() {
    auto* window = Window::KeyWindow();
    if (!window) return nullptr;
    ViewController* root = nullptr;
    for (const auto& subview : window->Subviews()) {
        if (auto* controller = subview->OwningController();
            controller && !controller->PresentingViewController()) {
            root = controller;
        }
    }
    return root;
}

TabBarController* Tabs() {
    return dynamic_cast<TabBarController*>(RootController());
}

std::vector<NavigationController*> NavigationStacks() {
    std::vector<NavigationController*> stacks;
    if (auto* tabs = Tabs()) {
        for (const auto& controller : tabs->ViewControllers()) {
            if (auto* nav = dynamic_cast<NavigationController*>(controller.get())) stacks.push_back(nav);
        }
    } else if (auto* nav = dynamic_cast<NavigationController*>(RootController())) {
        stacks.push_back(nav);
    }
    return stacks;
}

std::vector<std::string> StackNames(const NavigationController& stack) {
    std::vector<std::string> names;
    for (const auto& controller : stack.ViewControllers()) names.push_back(controller->ClassName());
    return names;
}

ViewController* VisibleScreen() {
    ViewController* screen = RootController();
    while (screen) {
        if (auto* modal = screen->ModalViewController()) {
            screen = modal;
        } else if (auto* tabs = dynamic_cast<TabBarController*>(screen)) {
            screen = tabs->SelectedViewController();
        } else if (auto* nav = dynamic_cast<NavigationController*>(screen)) {
            screen = nav->TopViewController();
        } else {
            // A modal screen may sit over a stack's top screen.
            if (auto* modal = screen->ModalViewController()) return modal;
            return screen;
        }
    }
    return nullptr;
}

namespace {

void Collect(View& view, std::vector<View*>& out) {
    if (view.Hidden()) return;
    out.push_back(&view);
    if (auto* table = dynamic_cast<TableView*>(&view))
        GuardedCall("layout", [&] { table->LayoutIfNeeded(); });
    for (const auto& subview : view.Subviews()) Collect(*subview, out);
}

}  // namespace

std::vector<View*> VisibleViews() {
    std::vector<View*> views;
    auto* key = Window::KeyWindow();
    if (key && key->IsVisible()) Collect(*key, views);
    for (const auto& window : Window::VisibleWindows()) {
        if (window.get() != key) Collect(*window, views);
    }
    return views;
}

Label* FindLabel(const std::string& text) {
    auto found = VisibleViewsOf<Label>([&](const Label& label) { return label.Text() == text; });
    return found.empty() ? nullptr : found.front();
}

Button* FindButton(const std::string& title) {
    auto found = VisibleViewsOf<Button>([&](const Button& button) { return button.CurrentTitle() == title; });
    return found.empty() ? nullptr : found.front();
}

AlertView* VisibleAlert() {
    auto alerts = AlertView::VisibleAlerts();
    return alerts.empty() ? nullptr : alerts.back().get();
}

const std::vector<AlertRecord>& AlertsShown() {
    return AlertView::ShownAlerts();
}

const std::vector<std::string>& UrlsOpened() {
    static const std::vector<std::string> none;
    return Application::IsRunning() ? Application::Shared().OpenedUrls() : none;
}

std::vector<TimerSnapshot> TimersScheduled() {
    return RunLoop::Main().ScheduledTimers();
}

const std::vector<SmsRecord>& SmsComposed() {
    return MessageComposeViewController::ComposedMessages();
}

MessageComposeViewController* VisibleComposer() {
    return MessageComposeViewController::Current();
}

const Target* ScreenText::Find(int number) const {
    for (const auto& target : targets) {
        if (target.number == number) return &target;
    }
    return nullptr;
}

namespace {

class Renderer {
public:
    ScreenText Render() {
        auto* key = Window::KeyWindow();
        if (key && key->IsVisible()) {
            // A screen presented modally covers the ones under it: only it (and what lies above
            // it) is shown.
            const auto& subviews = key->Subviews();
            std::size_t first = 0;
            for (std::size_t i = 0; i < subviews.size(); ++i) {
                auto* controller = subviews[i]->OwningController();
                if (controller && controller->PresentingViewController() && !subviews[i]->Hidden()) first = i;
            }
            for (std::size_t i = first; i < subviews.size(); ++i) Walk(*subviews[i], 0);
        }
        for (const auto& window : Window::VisibleWindows()) {
            if (window.get() == key) continue;
            for (const auto& subview : window->Subviews()) {
                if (auto* alert = dynamic_cast<AlertView*>(subview.get())) RenderAlert(*alert);
            }
        }
        result_.text = out_.str();
        return std::move(result_);
    }

private:
    int Number(View* view) {
        Target target;
        target.number = static_cast<int>(result_.targets.size()) + 1;
        target.view = view;
        result_.targets.push_back(target);
        return target.number;
    }

    int NumberRow(TableView& table, const IndexPath& path, View* cell) {
        Target target;
        target.number = static_cast<int>(result_.targets.size()) + 1;
        target.view = cell;
        target.table = &table;
        target.row = path;
        target.isRow = true;
        result_.targets.push_back(target);
        return target.number;
    }

    void Line(int depth, const std::string& text) { out_ << std::string(depth * 2, ' ') << text << '\n'; }

    static std::string Quote(const std::string& text) { return "\"" + text + "\""; }

    void Walk(View& view, int depth) {
        if (view.Hidden()) return;
        if (auto* bar = dynamic_cast<NavigationBar*>(&view)) return RenderBar(*bar, depth);
        if (auto* tabs = dynamic_cast<TabBar*>(&view)) return RenderTabs(*tabs, depth);
        if (auto* table = dynamic_cast<TableView*>(&view)) return RenderTable(*table, depth);
        if (auto* map = dynamic_cast<MapView*>(&view)) return RenderMap(*map, depth);
        if (RenderLeaf(view, depth)) return;
        // A navigation bar first, as a person reads the screen from the top.
        for (const auto& subview : view.Subviews()) {
            if (dynamic_cast<NavigationBar*>(subview.get())) Walk(*subview, depth);
        }
        for (const auto& subview : view.Subviews()) {
            if (!dynamic_cast<NavigationBar*>(subview.get())) Walk(*subview, depth);
        }
    }

    // Views drawn as one line; false for containers.
    bool RenderLeaf(View& view, int depth) {
        if (auto* label = dynamic_cast<Label*>(&view)) {
            if (!label->Text().empty()) Line(depth, label->Text());
            return true;
        }
        if (auto* button = dynamic_cast<Button*>(&view)) {
            std::string title = button->CurrentTitle();
            if (title.empty()) {
                switch (button->Kind()) {
                    case ButtonKind::DetailDisclosure:
                        title = ">";
                        break;
                    case ButtonKind::InfoLight:
                    case ButtonKind::InfoDark:
                        title = "i";
                        break;
                    case ButtonKind::ContactAdd:
                        title = "+";
                        break;
                    default:
                        title = "(button)";
                        break;
                }
            }
            Line(depth, std::to_string(Number(button)) + ": [" + title + "]" +
                            (button->Enabled() ? "" : " (disabled)"));
            return true;
        }
        if (auto* field = dynamic_cast<TextField*>(&view)) {
            std::string shown =
                field->SecureTextEntry() ? std::string(field->Text().size(), '*') : field->Text();
            std::string text = shown.empty() ? "(" + field->Placeholder() + ")" : Quote(shown);
            Line(depth, std::to_string(Number(field)) + ": field " + text + (field->IsEditing() ? " |" : ""));
            return true;
        }
        if (auto* textView = dynamic_cast<TextView*>(&view)) {
            Line(depth, std::to_string(Number(textView)) + ": text " + Quote(textView->Text()) +
                            (textView->IsFirstResponder() ? " |" : ""));
            return true;
        }
        if (auto* control = dynamic_cast<Switch*>(&view)) {
            Line(depth, std::to_string(Number(control)) + ": switch " + (control->On() ? "on" : "off"));
            return true;
        }
        if (auto* segments = dynamic_cast<SegmentedControl*>(&view)) {
            std::string text = std::to_string(Number(segments)) + ": segments";
            for (int i = 0; i < segments->NumberOfSegments(); ++i) {
                std::string title = segments->TitleForSegment(i);
                text += i == segments->SelectedSegment() ? " <" + title + ">" : " " + title;
            }
            Line(depth, text);
            return true;
        }
        if (auto* picker = dynamic_cast<PickerView*>(&view)) {
            std::string text = std::to_string(Number(picker)) + ": picker";
            GuardedCall("picker", [&] {
                for (int c = 0; c < picker->NumberOfComponents(); ++c) {
                    int row = picker->SelectedRowInComponent(c);
                    text += " | " + (row < 0 ? std::string("-") : picker->TitleForRow(row, c));
                }
            });
            Line(depth, text);
            return true;
        }
        if (auto* search = dynamic_cast<SearchBar*>(&view)) {
            std::string text =
                search->Text().empty() ? "(" + search->Placeholder() + ")" : Quote(search->Text());
            Line(depth, std::to_string(Number(search)) + ": search " + text);
            return true;
        }
        if (auto* busy = dynamic_cast<ActivityIndicatorView*>(&view)) {
            if (busy->IsAnimating()) Line(depth, "(busy)");
            return true;
        }
        if (auto* progress = dynamic_cast<ProgressView*>(&view)) {
            Line(depth,
                 "progress " + std::to_string(static_cast<int>(progress->Progress() * 100 + 0.5)) + "%");
            return true;
        }
        return dynamic_cast<ImageView*>(&view) != nullptr;
    }

    void RenderBar(NavigationBar& bar, int depth) {
        auto button = [this](Button& b) {
            return std::to_string(Number(&b)) + ":[" + b.CurrentTitle() + "]" +
                   (b.Enabled() ? "" : " (disabled)");
        };
        std::string text = "==";
        if (const auto& back = bar.BackButtonView())
            text += " " + std::to_string(Number(back.get())) + ":<" + back->CurrentTitle();
        if (const auto& left = bar.LeftButtonView()) text += " " + button(*left);
        text += " " + bar.TitleLabel()->Text();
        if (const auto& right = bar.RightButtonView()) text += " " + button(*right);
        Line(depth, text + " ==");
        // Views a screen placed in the bar (a search bar, segments).
        for (const auto& subview : bar.Subviews()) {
            if (subview == bar.TitleLabel() || subview == bar.BackButtonView() ||
                subview == bar.LeftButtonView() || subview == bar.RightButtonView()) {
                continue;
            }
            Walk(*subview, depth + 1);
        }
    }

    void RenderTabs(TabBar& tabs, int depth) {
        std::string text = "tabs:";
        for (std::size_t i = 0; i < tabs.ItemViews().size(); ++i) {
            auto* item = tabs.ItemViews()[i].get();
            std::string title = std::to_string(Number(item)) + ":" + tabs.Items()[i]->Title();
            text += static_cast<int>(i) == tabs.SelectedIndex() ? " *" + title + "*" : " " + title;
        }
        Line(depth, text);
    }

    void RenderTable(TableView& table, int depth) {
        GuardedCall("layout", [&] { table.LayoutIfNeeded(); });
        Line(depth, std::to_string(Number(&table)) + ": table");
        auto paths = table.IndexPathsForVisibleRows();
        int section = -1;
        for (const auto& path : paths) {
            if (path.section != section) {
                section = path.section;
                std::string title = table.HeaderTitle(section);
                Line(depth + 1,
                     "-- " + (title.empty() ? "section " + std::to_string(section + 1) : title) + " --");
            }
            auto cell = table.CellForRowAtIndexPath(path);
            std::string text =
                std::to_string(NumberRow(table, path, cell.get())) + ": " + cell->TextLabel()->Text();
            if (cell->DetailTextLabel() && !cell->DetailTextLabel()->Text().empty())
                text += " | " + cell->DetailTextLabel()->Text();
            if (cell->Accessory() == CellAccessory::DisclosureIndicator) text += " >";
            if (cell->Accessory() == CellAccessory::Checkmark) text += " (v)";
            if (table.IndexPathForSelectedRow() == path) text += " (selected)";
            Line(depth + 1, text);
            // The cell's own additions: fields, buttons, labels in the content view.
            for (const auto& subview : cell->ContentView()->Subviews()) {
                if (subview == cell->TextLabel() || subview == cell->DetailTextLabel() ||
                    subview == cell->GetImageView())
                    continue;
                Walk(*subview, depth + 2);
            }
            if (cell->AccessoryView()) Walk(*cell->AccessoryView(), depth + 2);
            if (auto footer = table.FooterView(path.section);
                footer && path.row == table.NumberOfRowsInSection(path.section) - 1) {
                Walk(*footer, depth + 2);
            }
        }
    }

    static std::string Degrees(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", value);
        return text;
    }

    static std::string Texts(const Annotation& annotation) {
        std::string text = annotation.Title();
        if (!annotation.Subtitle().empty()) text += " | " + annotation.Subtitle();
        return text;
    }

    // The region, then a line per pin shown (numbered: a tap selects it) with its callout and
    // the callout's buttons under it.
    void RenderMap(MapView& map, int depth) {
        auto region = map.Region();
        static const char* const kTypes[] = {"standard", "satellite", "hybrid"};
        int type = static_cast<int>(map.GetMapType());
        Line(depth, std::to_string(Number(&map)) + ": map " + Degrees(region.center.latitude) + "," +
                        Degrees(region.center.longitude) + " span " + Degrees(region.span.latitudeDelta) +
                        "x" + Degrees(region.span.longitudeDelta) + " (" +
                        (type >= 0 && type < 3 ? kTypes[type] : "?") + ")");
        for (const auto& subview : map.Subviews()) {
            auto* pin = dynamic_cast<AnnotationView*>(subview.get());
            if (!pin) {
                Walk(*subview, depth + 1);
                continue;
            }
            if (pin->Hidden() || !pin->GetAnnotation()) continue;
            const auto& annotation = *pin->GetAnnotation();
            std::string text = std::to_string(Number(pin)) + ": ";
            if (dynamic_cast<const UserLocation*>(&annotation)) {
                text += "you";
            } else if (auto* colored = dynamic_cast<PinAnnotationView*>(pin)) {
                static const char* const kColors[] = {"red", "green", "purple"};
                int color = static_cast<int>(colored->PinColor());
                text += std::string("pin (") + (color >= 0 && color < 3 ? kColors[color] : "?") + ")";
            } else {
                text += "mark";
            }
            auto place = annotation.Coordinate();
            text += " " + Degrees(place.latitude) + "," + Degrees(place.longitude);
            if (!Texts(annotation).empty()) text += " " + Texts(annotation);
            if (pin->Selected()) text += " (selected)";
            Line(depth + 1, text);
            if (auto callout = pin->Callout(); callout && !callout->Hidden()) {
                std::string bubble = callout->TitleLabel()->Text();
                if (!callout->SubtitleLabel()->Text().empty())
                    bubble += " | " + callout->SubtitleLabel()->Text();
                Line(depth + 2, "callout: " + bubble);
                if (const auto& holder = callout->AccessoryHolder()) Walk(*holder, depth + 3);
            }
        }
    }

    void RenderAlert(AlertView& alert) {
        Line(0, "!! " + alert.Title() + (alert.Message().empty() ? "" : ": " + alert.Message()));
        for (const auto& subview : alert.Subviews()) {
            bool isButton = false;
            for (const auto& button : alert.ButtonViews()) isButton = isButton || button == subview;
            if (!isButton) Walk(*subview, 1);
        }
        std::string buttons = "  buttons:";
        for (int i = 0; i < alert.NumberOfButtons(); ++i)
            buttons += " " + std::to_string(i) + ":[" + alert.ButtonTitleAtIndex(i) + "]";
        Line(0, buttons);
    }

    std::ostringstream out_;
    ScreenText result_;
};

}  // namespace

ScreenText RenderScreen() {
    return Renderer().Render();
}

}  // namespace platform::inspect
