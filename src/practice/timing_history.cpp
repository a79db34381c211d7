#include "src/practice/timing_history.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"

namespace {

constexpr size_t MAX_STAGES = 1000;

double Percent(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0; }

}  // namespace

void TimingHistory::Add(const StageKey& key, const Attempt& attempt) {
    Stage& stage = stages[key];
    stage.attempts.push_back(attempt);
    if (stage.attempts.size() > KEEP) stage.attempts.erase(stage.attempts.begin());
    stage.bestAccuracy = std::max(stage.bestAccuracy, Percent(attempt.accuracy));
}

const TimingHistory::Stage* TimingHistory::Find(const StageKey& key) const {
    auto it = stages.find(key);
    return it == stages.end() ? nullptr : &it->second;
}

std::string TimingHistory::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TimingHistory");
    for (const auto& [key, stage] : stages) {
        pugi::xml_node node = root.append_child("Stage");
        node.append_attribute("level") = std::get<0>(key);
        node.append_attribute("stage") = std::get<1>(key);
        node.append_attribute("hard") = std::get<2>(key);
        node.append_attribute("best") = stage.bestAccuracy;
        for (const Attempt& a : stage.attempts) {
            pugi::xml_node n = node.append_child("Attempt");
            n.append_attribute("accuracy") = a.accuracy;
            n.append_attribute("early") = a.early;
            n.append_attribute("late") = a.late;
            n.append_attribute("combo") = a.bestCombo;
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

TimingHistory TimingHistory::FromXml(const std::string& xml) {
    TimingHistory history;
    pugi::xml_document doc;
    if (xml.empty() || !doc.load_string(xml.c_str())) return history;
    for (pugi::xml_node node : doc.document_element().children("Stage")) {
        if (history.stages.size() >= MAX_STAGES) break;
        const int level = node.attribute("level").as_int(-1);
        const int stageNumber = node.attribute("stage").as_int(-1);
        if (level < 0 || level > 5 || stageNumber < 1 || stageNumber > 5) continue;
        Stage& stage = history.stages[{level, stageNumber, node.attribute("hard").as_bool()}];
        stage.bestAccuracy = Percent(node.attribute("best").as_double());
        for (pugi::xml_node n : node.children("Attempt")) {
            Attempt a{Percent(n.attribute("accuracy").as_double()), std::max(0, n.attribute("early").as_int()),
                      std::max(0, n.attribute("late").as_int()), std::max(0, n.attribute("combo").as_int())};
            stage.attempts.push_back(a);
            if (stage.attempts.size() > KEEP) stage.attempts.erase(stage.attempts.begin());
        }
    }
    return history;
}

TimingHistory TimingHistory::Load() {
    return FromXml(engine::Preferences::GetString(PREFERENCES_KEY));
}

void TimingHistory::Save() const {
    engine::Preferences::SetString(PREFERENCES_KEY, ToXml());
    if (!engine::Preferences::Save()) engine::Log::Warning("timing history couldn't be saved");
}
