package org.corvanth.app;

import java.util.ArrayList;
import java.util.List;

/**
 * A provider for the bridge's tests: records every call, and answers from threads of its own as an SDK
 * would. A unit id starting with "fail" fails to load.
 */
public final class ScriptedAdsProvider implements AdsProvider {
  private static final List<String> CALLS = new ArrayList<>();

  /** The calls so far, one a line. */
  public static String calls() {
    synchronized (CALLS) {
      return String.join("\n", CALLS);
    }
  }

  public static void install() { NativeAds.setProvider(new ScriptedAdsProvider()); }

  private static void record(String call) {
    synchronized (CALLS) {
      CALLS.add(call);
    }
  }

  private static void later(Runnable report) {
    Thread thread = new Thread(report, "scripted ads SDK");
    thread.start();
  }

  @Override public void initialize() {
    record("initialize");
    later(NativeAds::initialized);
  }

  @Override public void setRequestConfiguration(int childDirectedTag, String[] testDeviceIds) {
    record("configure " + childDirectedTag + " " + String.join(",", testDeviceIds));
  }

  @Override public void createBanner(long ad, String unitId, int width, int height, int x, int y) {
    record("banner " + ad + " " + unitId + " " + width + "x" + height + " at " + x + "," + y);
  }

  @Override public void load(long ad, int format, String unitId, String[] keywords, int orientation) {
    record("load " + ad + " format " + format + " " + unitId + " [" + String.join(",", keywords) + "] orientation "
        + orientation);
    later(() -> {
      if (unitId.startsWith("fail")) NativeAds.failedToLoad(ad, "no fill for " + unitId);
      else NativeAds.loaded(ad);
      record("reported " + unitId);
    });
  }

  @Override public void show(long ad) {
    record("show " + ad);
    later(() -> {
      NativeAds.opening(ad);
      NativeAds.impression(ad);
      NativeAds.paid(ad, "EUR", 1250);
      NativeAds.earned(ad, "coins", 5);
      NativeAds.closed(ad);
    });
  }

  @Override public void destroy(long ad) { record("destroy " + ad); }

  @Override public void openAdInspector() {
    record("inspector");
    later(() -> NativeAds.inspectorClosed(null));
  }
}
