# Compiles every program of the renderer's shader set to SPIR-V, checks it
# with spirv-val and turns it into a header array for embedding.
# Each entry: output name, source file, entry point, stage, wave (0 or 1).
set(VL_SHADER_PROGRAMS
    "cs_init|spark_passes|CSInit|comp|0"
    "cs_simulate|spark_simulate|CSSimulate|comp|0"
    "cs_simulate_wave|spark_simulate|CSSimulate|comp|1"
    "cs_prep_requests|spark_passes|CSPrepRequests|comp|0"
    "cs_emit|spark_emit|CSEmit|comp|0"
    "cs_emit_wave|spark_emit|CSEmit|comp|1"
    "cs_spawn_requests|spark_passes|CSSpawnRequests|comp|0"
    "cs_spawn_requests_wave|spark_passes|CSSpawnRequests|comp|1"
    "cs_finalize|spark_passes|CSFinalize|comp|0"
    "cs_smoke_init|smoke_passes|CSSmokeInit|comp|0"
    "cs_smoke_simulate|smoke_simulate|CSSmokeSimulate|comp|0"
    "cs_smoke_prep_requests|smoke_passes|CSSmokePrepRequests|comp|0"
    "cs_smoke_emit|smoke_simulate|CSSmokeEmit|comp|0"
    "cs_smoke_spawn_requests|smoke_passes|CSSmokeSpawnRequests|comp|0"
    "cs_smoke_finalize|smoke_passes|CSSmokeFinalize|comp|0"
    "cs_persist|post_passes|CSPersist|comp|0"
    "ps_bloom_down|bloom_passes|PSBloomDown|frag|0"
    "ps_bloom_up|bloom_passes|PSBloomUp|frag|0"
    "ps_bloom_up_double|bloom_passes|PSBloomUpDouble|frag|0"
    "ps_bloom_fold|bloom_passes|PSBloomFold|frag|0"
    "cs_exposure|post_passes|CSExposure|comp|0"
    "vs_spark|spark_draw|VSSpark|vert|0"
    "ps_spark|spark_draw|PSSpark|frag|0"
    "vs_smoke|smoke_draw|VSSmoke|vert|0"
    "ps_smoke|smoke_draw|PSSmoke|frag|0"
    "vs_sky|sky_draw|VSSky|vert|0"
    "ps_sky|sky_draw|PSSky|frag|0"
    "vs_composite|fullscreen|VSComposite|vert|0"
    "vs_bloom|bloom_passes|VSBloom|vert|0"
    "ps_composite|fullscreen|PSComposite|frag|0"
    "vs_overlay|overlay|VSOverlay|vert|0"
    "ps_overlay|overlay|PSOverlay|frag|0"
    "cs_sky_background|sky_background|CSSkyBackground|comp|0"
    "cs_skyline|sky_background|CSSkyline|comp|0"
    "cs_prepare_sparks|spark_prepare|CSPrepareSparks|comp|0"
    "cs_scan_spark_tiles|spark_tiles|CSScanSparkTiles|comp|0"
    "cs_scatter_sparks|spark_tiles|CSScatterSparks|comp|0"
    "cs_splat_sparks|spark_tiles|CSSplatSparks|comp|0"
    "cs_splat_sparks_wave|spark_tiles|CSSplatSparks|comp|1"
    "cs_prepare_smoke|smoke_prepare|CSPrepareSmoke|comp|0"
    "cs_bloom_down|bloom_passes|CSBloomDown|comp|0"
    "cs_bloom_up|bloom_passes|CSBloomUp|comp|0"
    "cs_bloom_up_double|bloom_passes|CSBloomUpDouble|comp|0"
    "cs_scatter_puffs|smoke_tiles|CSScatterPuffs|comp|0"
    "cs_splat_puffs|smoke_tiles|CSSplatPuffs|comp|0"
    "cs_splat_puffs_wave|smoke_tiles|CSSplatPuffs|comp|1"
)

function(vl_compile_shader_set target)
    set(source_dir ${CMAKE_CURRENT_SOURCE_DIR}/shaders)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/shader_set)
    file(MAKE_DIRECTORY ${out_dir})
    file(GLOB includes ${source_dir}/*.hlsli)
    set(flags -D -V --target-env vulkan1.1 --hlsl-iomap --stb 0 --ssb 8 --suavb 16 --scb 24)
    set(headers)
    foreach(entry ${VL_SHADER_PROGRAMS})
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 name)
        list(GET fields 1 file)
        list(GET fields 2 entry_point)
        list(GET fields 3 stage)
        list(GET fields 4 wave)
        string(MAKE_C_IDENTIFIER "k_${name}_spirv" variable)
        set(header ${out_dir}/${name}_spv.h)
        add_custom_command(
            OUTPUT ${header}
            COMMAND ${VL_GLSLANG} ${flags} -DVL_WAVE=${wave} -S ${stage} -e ${entry_point}
                    -o ${out_dir}/${name}.spv ${source_dir}/${file}.hlsl
            COMMAND ${VL_SPIRV_VAL} --target-env vulkan1.1 ${out_dir}/${name}.spv
            COMMAND ${VL_GLSLANG} ${flags} -DVL_WAVE=${wave} -S ${stage} -e ${entry_point}
                    --vn ${variable} -o ${header} ${source_dir}/${file}.hlsl
            DEPENDS ${source_dir}/${file}.hlsl ${includes}
            VERBATIM)
        list(APPEND headers ${header})
    endforeach()
    add_custom_target(${target}_spirv DEPENDS ${headers})
    add_dependencies(${target} ${target}_spirv)
    target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
