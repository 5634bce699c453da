package org.corvanth.app;

import android.content.res.AssetManager;
import android.os.Bundle;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import org.libsdl.app.SDLActivity;

/**
 * Hosts the game's SDL2 surface. Installs the ads provider named by the build setting
 * {@code corvanth.adsProvider} (the stand-in when it is empty) and the platform's dialogs, and tells the
 * engine when the app goes to the background and back. The engine reads its content from a folder: the
 * assets' scene/ is unpacked into the app's files once for each version of the app.
 */
public class CorvanthActivity extends SDLActivity {
  @Override protected String[] getLibraries() {
    // SDL2_image, SDL2_ttf and SDL2_mixer are linked into the game's library (cmake/android.cmake).
    return new String[] {"SDL2", "corvanth"};
  }

  private File content;

  @Override protected String[] getArguments() {
    return new String[] {"--platform", "android", "--content", content.getAbsolutePath(), "--data-dir",
        new File(getFilesDir(), "save").getAbsolutePath()};
  }

  @Override protected void onCreate(Bundle savedInstanceState) {
    content = new File(getFilesDir(), "content-" + BuildConfig.VERSION_CODE);
    try {
      unpackContent();
    } catch (IOException e) {
      android.util.Log.e("corvanth", "the content could not be unpacked: " + e);
    }
    NativeAds.setProvider(makeAdsProvider(BuildConfig.ADS_PROVIDER));
    NativeDialogs.setProvider(new AndroidDialogs(this));
    super.onCreate(savedInstanceState);
  }

  @Override protected void onResume() {
    super.onResume();
    NativeAds.appState(true);
  }

  @Override protected void onPause() {
    NativeAds.appState(false);
    super.onPause();
  }

  // Unpacks into a temporary folder renamed at the end, so that a start cut short unpacks again.
  private void unpackContent() throws IOException {
    if (content.isDirectory()) return;
    File partial = new File(getFilesDir(), "content.partial");
    deleteTree(partial);
    copyAssets(getAssets(), "scene", partial);
    if (!partial.renameTo(content)) throw new IOException("cannot rename " + partial + " to " + content);
  }

  private static void copyAssets(AssetManager assets, String path, File into) throws IOException {
    String[] names = assets.list(path);
    if (names == null || names.length == 0) {
      try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(into)) {
        byte[] buffer = new byte[65536];
        for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
      }
      return;
    }
    if (!into.mkdirs() && !into.isDirectory()) throw new IOException("cannot make " + into);
    for (String name : names) copyAssets(assets, path + "/" + name, new File(into, name));
  }

  private static void deleteTree(File file) {
    File[] children = file.listFiles();
    if (children != null) for (File child : children) deleteTree(child);
    file.delete();
  }

  /** The provider class must have a public constructor taking the activity, or none. */
  private AdsProvider makeAdsProvider(String className) {
    if (className == null || className.isEmpty()) return new StandInAdsProvider();
    try {
      Class<?> cls = Class.forName(className);
      try {
        return (AdsProvider) cls.getConstructor(android.app.Activity.class).newInstance(this);
      } catch (NoSuchMethodException e) {
        return (AdsProvider) cls.getConstructor().newInstance();
      }
    } catch (ReflectiveOperationException | ClassCastException e) {
      android.util.Log.e("corvanth", "ads provider " + className + " cannot be made: " + e);
      return new StandInAdsProvider();
    }
  }
}
