// LayoutChecker: walks the buttons and labels of one screen and reports each one that lies
// outside the camera's view and each two that overlap. A button is an active object with a
// UIBaseButton and a touch area (its extent is what is drawn of it, else the touch area); a
// label is an active, visible, non-empty Text. Something drawn on a button (its caption, a badge)
// may overlap it: a pair where one is inside the other's hierarchy is not reported.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "src/input/ui_base_button.h"

class LayoutChecker {
public:
    // Extents touching by less than this (world units) are not an overlap, and may stand this
    // far past the view's edge (rounding of outlines and scaled pictures).
    static constexpr float TOLERANCE = 0.02f;

    struct Element {
        engine::GameObject* object;
        engine::Bounds bounds;
        std::string what;  // "button 'CareerButton'" or "label 'CAREER'"
    };

    static std::vector<Element> Collect(const std::vector<engine::GameObject*>& roots) {
        std::vector<Element> elements;
        for (engine::GameObject* root : roots) {
            if (root) Walk(root, elements);
        }
        return elements;
    }

    // One line per fault; empty when the screen is sound.
    static std::vector<std::string> Check(const std::vector<engine::GameObject*>& roots) {
        const engine::CameraView view = engine::Camera::MainView();
        const float halfWidth = view.orthographicSize * view.aspect();
        const float halfHeight = view.orthographicSize;
        std::vector<std::string> faults;
        const std::vector<Element> elements = Collect(roots);
        for (const Element& e : elements) {
            const glm::vec3 lo = e.bounds.min(), hi = e.bounds.max();
            if (lo.x < view.center.x - halfWidth - TOLERANCE || hi.x > view.center.x + halfWidth + TOLERANCE ||
                lo.y < view.center.y - halfHeight - TOLERANCE || hi.y > view.center.y + halfHeight + TOLERANCE) {
                faults.push_back(e.what + " lies outside the view");
            }
        }
        for (size_t i = 0; i < elements.size(); ++i) {
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const Element& a = elements[i];
                const Element& b = elements[j];
                if (Related(a.object, b.object) || !Overlap(a.bounds, b.bounds)) continue;
                faults.push_back(a.what + " and " + b.what + " overlap");
            }
        }
        return faults;
    }

private:
    static void Walk(engine::GameObject* object, std::vector<Element>& out) {
        if (!object->activeInHierarchy()) return;
        if (auto* button = object->GetComponent<UIBaseButton>(); button && button->enabled()) {
            if (auto* area = object->GetComponent<engine::Collider2D>(); area && area->enabled()) {
                auto* picture = object->GetComponent<engine::SpriteRenderer>();
                const engine::Bounds extent = picture && picture->enabled() ? picture->bounds() : area->bounds();
                out.push_back({object, extent, "button '" + object->name + "'"});
            }
        }
        if (auto* text = object->GetComponent<engine::Text>();
            text && text->enabled() && !text->text.empty() && text->color.a > 0.05f) {
            out.push_back({object, text->bounds(), "label '" + text->text + "'"});
        }
        for (int i = 0; i < object->transform.childCount(); ++i) Walk(object->transform.GetChild(i)->gameObject(), out);
    }

    static bool Related(engine::GameObject* a, engine::GameObject* b) { return Inside(a, b) || Inside(b, a); }
    static bool Inside(engine::GameObject* object, engine::GameObject* ancestor) {
        for (engine::Transform* t = &object->transform; t; t = t->parent()) {
            if (t->gameObject() == ancestor) return true;
        }
        return false;
    }
    static bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
        const float x = std::min(a.max().x, b.max().x) - std::max(a.min().x, b.min().x);
        const float y = std::min(a.max().y, b.max().y) - std::max(a.min().y, b.min().y);
        return x > TOLERANCE && y > TOLERANCE;
    }
};
