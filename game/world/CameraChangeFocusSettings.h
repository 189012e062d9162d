// The shared follow settings of the gameplay camera: one record per kind of view. A level's
// focus trigger names a kind; the camera copies that record's speeds, height floor and offsets.
// Several records of one kind may exist while a level is tuned: the last one counts.
#pragma once
#include <vector>

#include "engine/core/Engine.h"

enum class FocusType { Default = 0, Front = 1, Down = 2, Side = 3 };
ENG_ENUM(FocusType, {{"Default", 0}, {"Front", 1}, {"Down", 2}, {"Side", 3}})

struct CameraFocusData {
    ENG_RECORD(CameraFocusData)
    FocusType focusType = FocusType::Default;
    float positionLerpSpeed = 0;
    float yClampPosition = 0;
    eng::Vec3 positionOffset{0};
    float lookAtSpeed = 0;
    eng::Vec3 lookOffset{0};

    static void Reflect(eng::TypeBuilder<CameraFocusData>& t) {
        t.Field("focusType", &CameraFocusData::focusType)
            .Field("positionLerpSpeed", &CameraFocusData::positionLerpSpeed)
            .Field("yClampPosition", &CameraFocusData::yClampPosition)
            .Field("positionOffset", &CameraFocusData::positionOffset)
            .Field("lookAtSpeed", &CameraFocusData::lookAtSpeed)
            .Field("lookOffset", &CameraFocusData::lookOffset);
    }
};

struct CameraChangeFocusSettings {
    ENG_RECORD(CameraChangeFocusSettings)
    std::vector<CameraFocusData> cameraFocusDatasList;

    // The last record of that kind, or nullptr.
    const CameraFocusData* GetCameraFocusData(FocusType focusType) const {
        const CameraFocusData* found = nullptr;
        for (const CameraFocusData& d : cameraFocusDatasList)
            if (d.focusType == focusType) found = &d;
        return found;
    }

    static void Reflect(eng::TypeBuilder<CameraChangeFocusSettings>& t) {
        t.Field("cameraFocusDatasList", &CameraChangeFocusSettings::cameraFocusDatasList);
    }
};
